// The events report's pages: the walk over the turn blocks, each kind's line with the indexes it
// names checked, and the turn a slider offset picks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dialogs/events_report.h"
#include "engine/text_table.h"
#include "engine/text_table_writer.h"
#include "tests/mapscreen/map_fixture.h"
#include "tests/support/temp_folder.h"
#include "world/file_folders.h"
#include "world/history_file.h"

namespace {

// Builds one event record. The text array starts as zeros and at most its size less one is copied,
// so a longer text is cut and still ends in a terminator.
HistoryEventRec event(int16_t kind, uint16_t side, uint16_t type, const char* text = "", uint16_t a = 0,
                      uint16_t b = 0) {
    HistoryEventRec e{kind, side, type, {}, a, b, 0};
    std::strncpy(e.szText, text, sizeof e.szText - 1);
    return e;
}

// Blocks as loadHistoryEvents builds them; `length` overrides a block's length word.
void addBlock(std::vector<uint8_t>& out, uint16_t turnIndex, std::vector<HistoryEventRec> events,
              int length = -1) {
    const uint16_t n = static_cast<uint16_t>(events.size());
    // A block is a head of three 16-bit words, 6 bytes, and 28 bytes for each event, so one event
    // makes 34. A length of 0 or more passed in replaces this sum without changing the data that
    // follows.
    const uint16_t size = length >= 0 ? static_cast<uint16_t>(length) : static_cast<uint16_t>(6 + 28 * n);
    // The words go out low byte first, in the order length, event count, turn index.
    for (uint16_t w : {size, n, turnIndex}) {
        out.push_back(static_cast<uint8_t>(w));
        out.push_back(static_cast<uint8_t>(w >> 8));
    }
    // The records are copied byte for byte, which relies on HistoryEventRec taking exactly 28
    // bytes with no padding added.
    const auto* p = reinterpret_cast<const uint8_t*>(events.data());
    out.insert(out.end(), p, p + 28 * n);
}

TEST(EventsReportPages, TheWalkStaysInsideTheBuffer) {
    std::vector<uint8_t> blocks;
    addBlock(blocks, 0, {event(4, 1, 0)});
    // Sixteen events are more than a page holds, so the second block also shows that the result is
    // cut to eleven. Reaching it means stepping over the first block by its length.
    addBlock(blocks, 1, std::vector<HistoryEventRec>(16, event(5, 2, 3)));
    ASSERT_EQ(historyEventsOfTurn(blocks, 0).size(), 1u);
    EXPECT_EQ(historyEventsOfTurn(blocks, 1).size(), 11u) << "a page shows eleven";
    EXPECT_TRUE(historyEventsOfTurn(blocks, 2).empty()) << "fewer blocks than turns";

    std::vector<uint8_t> zero;
    // With a length of 0 the next block would start where this one does, so a walk looking for
    // turn 5 would never get further unless it stopped here.
    addBlock(zero, 0, {}, 0);
    EXPECT_TRUE(historyEventsOfTurn(zero, 5).empty()) << "a length of 0 ends the walk";
    std::vector<uint8_t> longer;
    // The block claims 500 bytes where only 34 exist, so even its first event, which is really
    // there, is not returned.
    addBlock(longer, 0, {event(4, 1, 0)}, 500);
    EXPECT_TRUE(historyEventsOfTurn(longer, 0).empty()) << "a block past the end";
    std::vector<uint8_t> overcount;
    addBlock(overcount, 0, {event(4, 1, 0)});
    // Byte 2 is the low byte of the count, right after the length word. The length of 34 still
    // leaves room for only (34 - 6) / 28 = 1 event, and that bound wins over the count.
    overcount[2] = 9; // claims nine events in a block of one
    EXPECT_EQ(historyEventsOfTurn(overcount, 0).size(), 1u);
}

TEST(EventsReportPages, ASliderOffsetPicksATurnWithinTheGame) {
    struct Case {
        int turns, at, width, turn;
    } const cases[] = {
        {20, 254, 255, 20}, {20, 0, 255, 1}, {20, 300, 255, 20}, {20, -5, 255, 1},
        {10, 234, 235, 10}, {10, 0, 235, 1}, {1, 100, 235, 1},   {0, 10, 235, 1},
    };
    // Turns count from 1. The first pixel gives turn 1 and the last one, 254 of 255, gives turn
    // 20. Offsets outside the slider, such as -5 and 300, go to the nearer end, and a game of 0
    // turns still gives 1.
    for (const Case& c : cases)
        EXPECT_EQ(turnAtOffset(c.turns, c.at, c.width), c.turn)
            << c.turns << " turns at " << c.at << "/" << c.width;
}

// Sides "Avel" and "Borun", cities "Tarn" at (20, 20) and "Mere", an item "Sword", area 3 "Fen";
// each format shows its group and variant.
class EventsReportLines : public mapfix::MapTest {
protected:
    TempGameFolder folder;
    void SetUp() override {
        MapTest::SetUp();
        buildMap(40, 40);
        addCity(20, 20, 0, 2);
        addCity(25, 20, 1, 1);
        std::strcpy(g.City[0].szName, "Tarn");
        std::strcpy(g.City[1].szName, "Mere");
        std::strcpy(g.Side[0].szName, "Avel");
        std::strcpy(g.Side[1].szName, "Borun");
        // One item makes index 0 the only valid one, so an event naming item 1 tests the bound.
        g.nItem = 1;
        std::strcpy(g.Item[0].szName, "Sword");
        std::vector<std::vector<std::string>> groups(146);
        groups[6] = {"Wilds"};
        groups[120] = {"none"};
        // The values each variant is formatted with: s a text, d a number.
        const std::vector<std::pair<int, std::vector<std::string>>> kinds = {
            {121, {"s", "ss"}},  {122, {"s", "ss"}}, {123, {"ss"}}, {124, {"s"}},
            {125, {"sd", "sd"}}, {126, {"ss"}},      {127, {"s"}},  {128, {"sd", "sd"}},
            {129, {"ss"}},       {130, {"sd"}},      {131, {"s"}},  {132, {"s"}},
            {133, {"s"}},        {134, {"s", "ss"}}, {135, {"s"}},  {136, {"s"}},
            {137, {"s"}},        {138, {"ss"}},
        };
        for (const auto& [group, variants] : kinds)
            for (std::size_t v = 0; v < variants.size(); ++v) {
                // Each letter becomes a placeholder: group 121 with "ss" as its second variant
                // yields "121.1 %s|%s".
                std::string f = std::to_string(group) + "." + std::to_string(v);
                for (std::size_t i = 0; i < variants[v].size(); ++i)
                    f += std::string(i ? "|%" : " %") + variants[v][i];
                groups[group].push_back(f);
            }
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(xBuildTextTable(groups, bytes));
        folder.write("VORNTEXT.TEX", std::string(bytes.begin(), bytes.end()));
        installFileFolders();
        ASSERT_TRUE(gTextTable.xLoad("VORNTEXT.TEX"));
    }
    void TearDown() override {
        // The table is global, so it must not stay loaded for the next test.
        gTextTable.xFree();
        MapTest::TearDown();
    }
};

TEST_F(EventsReportLines, EachKindFormatsItsValuesAndABadIndexShowsNothing) {
    struct Case {
        HistoryEventRec e;
        const char* line;
    } const cases[] = {
        {event(0, 0, 0), "none"},
        {event(1, 0, 9, "Elara"), "121.1 Elara|Wilds"},
        {event(1, 0, 9), "121.0 Wilds"},
        {event(2, 0, 1, "Elara"), "122.1 Elara|Mere"},
        {event(2, 0, 1), "122.0 Mere"},
        {event(2, 0, 2, "Elara"), ""},
        {event(3, 0, 0, "Elara"), "123.0 Elara|Tarn"},
        {event(3, 0, 500, "Elara"), ""},
        {event(5, 0, 1, "Elara"), "125.0 Elara|1"},
        {event(5, 0, 4, "Elara"), "125.1 Elara|4"},
        {event(9, 0, 0, "Elara"), "129.0 Elara|Sword"},
        {event(9, 0, 1, "Elara"), ""},
        {event(10, 0, 2, "Elara"), "130.0 Elara|3"},
        {event(11, 0, 1), "131.0 Borun"},
        {event(12, 0, 9), ""},
        {event(13, 0, 0xFFFF), ""},
        {event(14, 0, 0, "Elara", 21, 21), "134.1 Elara|Tarn"},
        {event(14, 0, 0, "Elara", 5, 5), "134.0 Elara"},
        {event(17, 1, 0), "137.0 Borun"},
        {event(18, 0, 0, "Total Victory"), "138.0 Total Victory|Avel"},
        {event(19, 0, 0, "Elara"), ""},
    };
    // Here a bad index empties the whole line, while the event log panel keeps the format and
    // leaves only the name blank. With two cities, kind 2 accepts value 1 (Mere) and gives nothing
    // for 2. Kind 14 finds Tarn from (21, 21), one cell off the corner the city was added at. Kind
    // 10 shows its value plus one, so 2 reads 3. Kind 11 names the side in nType, kind 17 the one
    // in nSide. Kind 19 has no line.
    for (const Case& c : cases)
        EXPECT_EQ(historyEventText(c.e), c.line) << "kind " << c.e.nKind << " value " << c.e.nType;
}

} // namespace
