/*
 * Drives the event log panel through its public calls against a small known map and a text table
 * built for the test. Events go in through addEvent, pass the preference filters, and are kept as
 * numbers and a short text; a line only becomes readable when formatEntry joins it with the loaded
 * table. The panel must be placed with setRect before it takes events, since its height decides
 * how many lines it holds. The map, the preferences, the text table and the map view are globals,
 * so each test sets what it needs and the fixture or the test puts it back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dialogs/event_log.h"
#include "engine/text_format.h"
#include "engine/text_table.h"
#include "engine/text_table_writer.h"
#include "tests/mapscreen/map_fixture.h"
#include "tests/support/temp_folder.h"
#include "world/file_folders.h"
#include "world/preferences.h"

namespace {

// A map of 40 x 40, explored but for the columns from 30 on; sides "Avel" and "Borun", cities
// "Tarn" at (20, 20) and "Mere", a site "Henge", an item "Sword"; a text table whose formats
// show their group and variant.
class EventLogTest : public mapfix::MapTest {
protected:
    TempGameFolder folder;
    EventLogPanel panel;

    void SetUp() override {
        MapTest::SetUp();
        buildMap(40, 40);
        // The filter test needs both sides of this border: an event at x = 29 counts as explored,
        // one at x = 35 does not.
        for (int y = 0; y < 40; ++y)
            for (int x = 30; x < 40; ++x) cellViewExplored.set(*mapCellAt(x, y), 0);
        addCity(20, 20, 0, 2);
        addCity(25, 20, 1, 1);
        std::strcpy(g.City[0].szName, "Tarn");
        std::strcpy(g.City[1].szName, "Mere");
        std::strcpy(g.Side[0].szName, "Avel");
        std::strcpy(g.Side[1].szName, "Borun");
        g.nSite = 1;
        std::strcpy(g.Site[0].szName, "Henge");
        g.nItem = 1;
        std::strcpy(g.Item[0].szName, "Sword");
        // Entries are stamped with the sequencer's turn when they are added, so the tests expect 7
        // in nTurn.
        gTurnSequencer.nTurn = 7;

        // Groups are found by their index, so 250 are needed to reach 249, and those not filled
        // below stay empty.
        std::vector<std::vector<std::string>> groups(250);
        const auto both = [&](int group, const char* v0, const char* v1) { groups[group] = {v0, v1}; };
        // Stands in for the area name in events of kind 1, as in "225.1 Kell|The Wilds".
        groups[6] = {"The Wilds"};
        both(225, "225.0 %s", "225.1 %s|%s");
        both(226, "226.0 %s", "226.1 %s|%s");
        groups[227] = {"227 %s|%s"};
        groups[228] = {"228 %s"};
        both(229, "229.0 %s|%d", "229.1 %s|%d");
        groups[230] = {"230 %s|%s"};
        groups[231] = {"231 %s"};
        both(232, "232.0 %s|%d", "232.1 %s|%d");
        groups[233] = {"233 %s|%s"};
        groups[234] = {"234 %s|%d"};
        for (int gr : {235, 236, 237, 241, 243, 248}) groups[gr] = {std::to_string(gr) + " %s"};
        both(238, "238.0 %s", "238.1 %s|%s");
        groups[239] = {"239 %s"};
        groups[240] = {"240 %s"};
        for (int gr : {242, 244, 245, 246, 247}) groups[gr] = {std::to_string(gr) + " %s|%s"};
        both(249, "249.0 %d", "249.1 %d");
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(xBuildTextTable(groups, bytes));
        // The table goes through a real file, because xLoad takes a name; the file must be written
        // before the load below.
        folder.write("VORNTEXT.TEX", std::string(bytes.begin(), bytes.end()));
        installFileFolders();
        ASSERT_TRUE(gTextTable.xLoad("VORNTEXT.TEX"));
    }
    void TearDown() override {
        gTextTable.xFree();
        MapTest::TearDown();
    }

    // Gives the text of line i, or "(none)" where the panel has no entry, so a missing line fails
    // a comparison instead of being read through a null pointer. The result is copied into a
    // string before the local buffer goes away.
    std::string line(int i) const {
        const EventLogEntry* e = panel.entry(static_cast<int16_t>(i));
        if (!e) return "(none)";
        char text[80];
        return EventLogPanel::formatEntry(*e, text, sizeof text);
    }
    std::vector<int> values() const {
        std::vector<int> out;
        for (int i = 0; i < panel.nCount; ++i) out.push_back(panel.entry(static_cast<int16_t>(i))->nValue);
        return out;
    }
};

// A line is 15 pixels high and only whole lines count: 68 / 15 gives 4, 236 / 15 gives 15 and 300
// / 15 gives 20. A height of 1000 would fit 66 but stops at the cap of 20, and 15 is the least
// that still holds one line.
TEST_F(EventLogTest, ItHoldsTheLinesItsHeightFitsUpToTwenty) {
    const struct { int16_t height, lines; } cases[] = {{68, 4}, {236, 15}, {300, 20}, {1000, 20}, {15, 1}};
    for (const auto& c : cases) {
        ASSERT_TRUE(panel.setRect(824, 524, 192, c.height)) << c.height;
        EXPECT_EQ(panel.nCapacity, c.lines) << c.height;
        EXPECT_EQ(panel.nCount, 0);
    }
}

TEST_F(EventLogTest, APlacingThatFailsLeavesThePanelUnplacedAndEmpty) {
    ASSERT_TRUE(panel.setRect(0, 0, 192, 68));
    // One event goes in first, so the count of 0 further down proves that the failed placing
    // emptied the panel.
    panel.addEvent(4, 0, 0, "Kell", 5, 5);
    // 14 pixels is one short of a line, so no line fits and setRect refuses. The earlier good
    // placing is lost as well, not kept.
    EXPECT_FALSE(panel.setRect(0, 0, 192, 14));
    EXPECT_FALSE(panel.bPlaced);
    EXPECT_EQ(panel.nCount, 0);
    panel.addEvent(4, 0, 0, "Kell", 5, 5); // on the freed buffer this would write after the free
    panel.clear();
    panel.draw();
    EXPECT_EQ(panel.nCount, 0);
    // (5, 5) lay inside the rectangle of the first placing, so these two answers show that the old
    // rectangle no longer counts.
    EXPECT_EQ(panel.lineAt(5, 5), -1);
    EXPECT_FALSE(panel.contains(5, 5));
}

TEST_F(EventLogTest, NewLinesPushTheOldestOutAndKeepTheirOrder) {
    ASSERT_TRUE(panel.setRect(0, 0, 192, 68));
    for (int16_t v = 1; v <= 6; ++v) panel.addEvent(25, 0, v, "", 5, 5);
    EXPECT_EQ(values(), (std::vector<int>{3, 4, 5, 6}));
    EXPECT_EQ(panel.entry(0)->nTurn, 7);
    EXPECT_TRUE(panel.bDirty);
    panel.clear();
    EXPECT_EQ(panel.nCount, 0);
}

TEST_F(EventLogTest, TheFiltersDropOtherSidesAndUnexploredPlacesButNotPlacelessEvents) {
    ASSERT_TRUE(panel.setRect(0, 0, 192, 300));
    // The preferences are global, so the whole record is kept here and put back before the test
    // ends.
    const PrefsRec kept = gPrefs;
    uint8_t* filter = gPrefs.byLogFilter;
    // With filter 0 off, only events of side 0 enter: value 1 belongs to side 1 and is dropped,
    // value 2 stays. Once it is on, the same event of side 1 enters as value 3.
    filter[0] = 0;
    panel.addEvent(25, 1, 1, "", 5, 5); // another side: never enters
    panel.addEvent(25, 0, 2, "", 5, 5);
    filter[0] = 1;
    panel.addEvent(25, 1, 3, "", 5, 5);
    // With filter 1 off, a place must be explored to be logged: value 4 at x = 35 is dropped and
    // value 6 at x = 29 stays. Value 5 has the place (-1, -1), which means none, so there is
    // nothing to test and it enters.
    filter[1] = 0;
    panel.addEvent(25, 0, 4, "", 35, 5);  // unexplored in the view
    panel.addEvent(11, 0, 5, "", -1, -1); // no place
    panel.addEvent(25, 0, 6, "", 29, 5);
    gPrefs = kept;
    EXPECT_EQ(values(), (std::vector<int>{2, 3, 5, 6}));
}

TEST_F(EventLogTest, EveryKindFormatsFromItsGroupWithCheckedNames) {
    const struct {
        int16_t type, side, value;
        const char* text;
        int16_t x, y;
        const char* shown;
    } cases[] = {
        {1, 0, 3, "", 5, 5, "225.0 The Wilds"}, // no area file: the default area's name
        {1, 0, 3, "Kell", 5, 5, "225.1 Kell|The Wilds"},
        {2, 0, 1, "", 25, 20, "226.0 Mere"},
        {2, 0, 1, "Kell", 25, 20, "226.1 Kell|Mere"},
        {3, 0, 0, "Kell", 20, 20, "227 Kell|Tarn"},
        {3, 0, -1, "Kell", 5, 5, "227 Kell|"}, // a hero in no city
        {4, 0, 0, "Kell", 5, 5, "228 Kell"},
        {5, 0, 1, "Kell", 5, 5, "229.0 Kell|1"},
        {5, 0, 7, "Kell", 5, 5, "229.1 Kell|7"},
        {6, 0, 250, "Kell", 5, 5, "230 Kell|250"},
        {7, 0, 0, "Kell", 5, 5, "231 Kell"},
        {8, 0, 1, "Kell", 5, 5, "232.0 Kell|1"},
        {8, 0, 3, "Kell", 5, 5, "232.1 Kell|3"},
        {9, 0, 0, "Kell", 5, 5, "233 Kell|Sword"},
        {9, 0, 5, "Kell", 5, 5, "233 Kell|"}, // no such item
        {10, 0, 0, "Kell", 5, 5, "234 Kell|1"},
        {11, 0, 1, "", -1, -1, "235 Borun"},
        {12, 0, 1, "", -1, -1, "236 Borun"},
        {13, 0, 1, "", -1, -1, "237 Borun"},
        {13, 0, 40, "", -1, -1, "237 "},
        {14, 0, 0, "Kell", 20, 20, "238.1 Kell|Tarn"},
        {14, 0, 0, "Kell", 5, 5, "238.0 Kell"},
        {15, 0, 0, "Kell", 5, 5, "239 Kell"},
        {16, 1, 0, "", -1, -1, "241 Borun"},
        {17, 0, 0, "Total Victory", -1, -1, "242 Total Victory|Avel"},
        {18, 0, 1, "", -1, -1, "243 Borun"},
        {19, 1, 0, "", 20, 20, "244 Tarn|Borun"},
        {20, 1, 0, "", 20, 20, "245 Henge|Borun"},
        {20, 1, 3, "", 20, 20, "245 |Borun"},
        {21, 1, 0, "", 20, 20, "246 Tarn|Borun"},
        {22, 1, 99, "", 20, 20, "247 |Borun"}, // city out of range
        {23, 1, 0, "", -1, -1, "248 Borun"},
        {24, 0, 0, "Kell", 5, 5, "240 Kell"},
        {25, 0, 1, "", 5, 5, "249.0 1"},
        {25, 0, 4, "", 5, 5, "249.1 4"},
        {0, 0, 0, "Kell", 5, 5, ""},
        {26, 0, 0, "Kell", 5, 5, ""},
        {17, -1, 0, "Allied Victory", -1, -1, "242 Allied Victory|"},
    };
    // A height of 15 gives a single line, so each event added below replaces the one before and
    // line(0) is the newest.
    ASSERT_TRUE(panel.setRect(0, 0, 192, 15));
    // The rows show where each name comes from. Kind 11 takes its side from the value, kind 16
    // from the side field. Kind 22 takes the city from the value: 99 leaves the name blank
    // although the event lies at Tarn. Kind 14 looks at the place, so (20, 20) gives Tarn and (5,
    // 5) picks the variant without a city. Kinds 5, 8 and 25 use variant 0 for a value of 1 and
    // variant 1 for the larger ones. Kind 10 shows its value plus one. Kinds 0 and 26 still take a
    // line, but its text is empty.
    for (const auto& c : cases) {
        panel.addEvent(c.type, c.side, c.value, c.text, c.x, c.y);
        EXPECT_EQ(line(0), c.shown) << "type " << c.type << " value " << c.value;
    }
}

TEST_F(EventLogTest, TextsAreCutAndAWrongFormatNeverReadsPastItsArguments) {
    ASSERT_TRUE(panel.setRect(0, 0, 192, 15));
    const std::string longName(60, 'k');
    // The entry keeps 33 of the 60 letters, so the caller's longer text is cut when it is stored.
    panel.addEvent(4, 0, 0, longName.c_str(), 5, 5);
    EXPECT_EQ(std::string(panel.entry(0)->szText), std::string(33, 'k'));
    // Eight bytes leave room for seven characters and the terminator: "228 " and three letters of
    // the name.
    char small[8];
    EXPECT_STREQ(EventLogPanel::formatEntry(*panel.entry(0), small, sizeof small), "228 kkk");

    // A table whose group 234 asks for a text where a number comes, and for one value too many.
    std::vector<std::vector<std::string>> groups(250);
    // An event of kind 10 supplies a text and then a number. The first %s gets "Kell", the second
    // meets the number 3 (value 2 plus one) and the third has no argument left, so the last two
    // each print kFormatMismatch.
    groups[234] = {"%s reaches %s %s"};
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(xBuildTextTable(groups, bytes));
    folder.write("VORNTEXT.TEX", std::string(bytes.begin(), bytes.end()));
    // The table from SetUp is still loaded, so it is freed before the rewritten file is read under
    // the same name.
    gTextTable.xFree();
    ASSERT_TRUE(gTextTable.xLoad("VORNTEXT.TEX"));
    panel.addEvent(10, 0, 2, "Kell", 5, 5);
    EXPECT_EQ(line(0), std::string("Kell reaches ") + kFormatMismatch + " " + kFormatMismatch);
}

TEST_F(EventLogTest, ADoubleClickOnALineCentresTheMapOnAnExploredPlace) {
    // A double click moves the global map view, so that view has to be set up before the presses.
    ASSERT_TRUE(gMapView.setup(0, 0, 816, 768, nullptr));
    const int16_t top = 524;
    ASSERT_TRUE(panel.setRect(824, top, 192, 236));
    panel.addEvent(25, 0, 1, "", 20, 20); // line 0
    panel.addEvent(11, 0, 1, "", -1, -1); // line 1: no place
    panel.addEvent(25, 0, 1, "", 35, 10); // line 2: not explored in the view
    panel.addEvent(25, 0, 1, "", 28, 30); // line 3
    const auto origin = [] { return std::make_pair(gMapView.nOriginX, gMapView.nOriginY); };
    const auto lineY = [&](int l) { return static_cast<int16_t>(top + 15 * l + 7); };

    gMapView.setOrigin(0, 0, 0, 0);
    EXPECT_TRUE(panel.pressAt(900, lineY(0), 1000));
    EXPECT_EQ(origin(), std::make_pair(int16_t{0}, int16_t{0})) << "a single press only notes the time";
    EXPECT_TRUE(panel.pressAt(900, lineY(0), 1600));
    EXPECT_EQ(origin(), std::make_pair(int16_t{0}, int16_t{0})) << "600 ms is no double click";
    // The press at 1600 was too late to pair with the one at 1000 but started a new pair itself,
    // so 2100 is 500 ms after it and counts as a double click.
    EXPECT_TRUE(panel.pressAt(900, lineY(0), 2100));
    const auto centred = origin();
    EXPECT_NE(centred, std::make_pair(int16_t{0}, int16_t{0}));
    // A second view with the same measures works out where centring on (20, 20) leads, so the test
    // needs no origin written out by hand.
    MapView expected;
    ASSERT_TRUE(expected.setup(0, 0, 816, 768, nullptr));
    expected.centreOn(20, 20, 0, 0);
    EXPECT_EQ(centred, std::make_pair(expected.nOriginX, expected.nOriginY));

    for (int l : {1, 2}) {
        gMapView.setOrigin(0, 0, 0, 0);
        panel.pressAt(900, lineY(l), 5000);
        panel.pressAt(900, lineY(l), 5100);
        EXPECT_EQ(origin(), std::make_pair(int16_t{0}, int16_t{0})) << "line " << l;
    }
    EXPECT_FALSE(panel.pressAt(900, lineY(5), 5200)) << "below the last line";
    EXPECT_FALSE(panel.pressAt(100, lineY(0), 5300)) << "outside the panel";
    gMapView.setOrigin(0, 0, 0, 0);
    panel.pressAt(900, lineY(3), 6000);
    panel.pressAt(900, lineY(3), 6200);
    EXPECT_NE(origin(), std::make_pair(int16_t{0}, int16_t{0}));
    // The view is global, so its set-up mark is taken back for the tests that follow.
    gMapView.bSetUp = 0;
}

} // namespace
