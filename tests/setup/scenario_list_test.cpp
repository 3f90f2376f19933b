/*
 * Builds world and scenario folders by hand and checks the lists made from them. The fixture loads
 * a small text table first, because the fixed world rows and the preselected world take their
 * names from it. listWorlds gives the rows, and a row's index together with a player count then
 * selects what listScenarios returns. readScenarioSummary is tested on single folders, including
 * names it must refuse.
 */
#include "setup/scenario_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/text_table.h"
#include "engine/text_table_writer.h"
#include "tests/support/temp_folder.h"
#include "world/scenario_header_records.h"

namespace {

// The explicit length keeps zero bytes inside a record, where a string built from a plain char
// pointer would stop at the first one.
std::string bytes(const void* p, size_t n) {
    return std::string(static_cast<const char*>(p), n);
}

// Scenario folders written by hand: SCENARIO.DAT with its stored name, SIDES.DAT with `sides` in
// play, CITY.DAT, MAP.DAT and (optionally) RUIN.DAT and WORLD.DAT.
class ScenarioList : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::vector<std::string>> groups(4);
        groups[1] = {"Home", "Norland"}; // the default world, and the world to preselect
        groups[2] = {"Random"};
        groups[3] = {"Random Scenarios"};
        std::vector<uint8_t> table;
        ASSERT_TRUE(xBuildTextTable(groups, table));
        folder.write("VORNTEXT.TEX", bytes(table.data(), table.size()));
        ASSERT_TRUE(gTextTable.xLoad("VORNTEXT.TEX"));
    }
    // The text table is global and outlives the fixture, so it is freed after each test.
    void TearDown() override { gTextTable.xFree(); }

    // The folder path and the stored name are separate arguments so that a test can make them
    // disagree. A null world writes no WORLD.DAT, which puts the scenario under the default world.
    void scenario(const std::string& path, const char* stored, const char* title, int sides,
                  const char* world, bool ruins = true) {
        ScenarioFileRec rec{};
        std::strncpy(rec.szFolder, stored, sizeof rec.szFolder - 1);
        std::strncpy(rec.szTitle, title, sizeof rec.szTitle - 1);
        std::strncpy(rec.szDescription, "About it.", sizeof rec.szDescription - 1);
        const std::string dir = "SCENARIO/" + path + "/";
        folder.write(dir + "SCENARIO.DAT", bytes(&rec, sizeof rec));
        // The file holds nine side records and the first `sides` of them are marked in play, so
        // `sides` must not exceed 9.
        std::vector<SidesFileRec> side(9);
        for (int s = 0; s < sides; ++s) side[static_cast<size_t>(s)].bInGame = 1;
        folder.write(dir + "SIDES.DAT", bytes(side.data(), side.size() * sizeof side[0]));
        // The map's width and height are its first two words; the other seven stay zero.
        const uint16_t cities = 12, ruinCount = 3, map[9] = {40, 32};
        folder.write(dir + "CITY.DAT", bytes(&cities, 2));
        folder.write(dir + "MAP.DAT", bytes(map, sizeof map));
        if (ruins) folder.write(dir + "RUIN.DAT", bytes(&ruinCount, 2));
        // The world name is padded with zeros to 9 bytes: Norland has 7 letters and gets 2. A name
        // longer than 9 would make the unsigned subtraction wrap.
        if (world)
            folder.write(dir + "WORLD.DAT", std::string(world) + std::string(9 - std::strlen(world), '\0'));
    }
    void worldFile(const char* file, const char* name, const char* display) {
        WorldFileRec w{};
        std::strncpy(w.szName, name, sizeof w.szName - 1);
        std::strncpy(w.szDisplay, display, sizeof w.szDisplay - 1);
        folder.write(std::string("WORLD/") + file, bytes(&w, sizeof w));
    }
    static std::vector<std::string> folders(const std::vector<ScenarioRow>& rows) {
        std::vector<std::string> out;
        for (const auto& r : rows) out.push_back(r.folder);
        return out;
    }
    TempGameFolder folder;
};

TEST_F(ScenarioList, WorldsComeAfterTheDefaultAndRandomRowsAndThePreselectedOneIsFromTheTexts) {
    // B.DAT is written first, yet its row must come after that of A.DAT, so the order can't come
    // from creation.
    worldFile("B.DAT", "Norland", "Norland");
    worldFile("A.DAT", "Sudmark", "The South");
    const std::vector<WorldRow> rows = listWorlds();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].caption, "Home");
    EXPECT_EQ(rows[1].caption, "Random Scenarios");
    EXPECT_EQ(rows[1].match, "Random");
    EXPECT_EQ(rows[2].caption, "The South") << "world files in name order";
    EXPECT_EQ(rows[3].caption, "Norland");
    EXPECT_EQ(preselectedWorld(rows), 3);
    // With just the two fixed rows there is no Norland to find, and the result is -1 rather than a
    // default row.
    EXPECT_EQ(preselectedWorld({rows[0], rows[1]}), -1);
}

TEST_F(ScenarioList, ScenariosAreSortedFilteredByWorldAndPlayersAndReadByTheirStoredName) {
    worldFile("N.DAT", "Norland", "Norland");
    scenario("ZETA", "ZETA", "Zeta", 4, nullptr);
    scenario("ALPHA", "ALPHA", "Alpha", 2, nullptr);
    scenario("MIDDLE", "MIDDLE", "Middle", 8, "Norland");
    scenario("RENAMED", "OTHER", "Renamed", 4, nullptr);    // stored name is not its folder
    scenario("GROUP/INNER", "INNER", "Nested", 4, nullptr); // not readable as SCENARIO\INNER
    scenario("NORUINS", "NORUINS", "No ruins", 3, nullptr, false);
    const std::vector<WorldRow> rows = listWorlds();

    struct Case {
        int row;
        int16_t players;
        std::vector<std::string> folders;
    };
    // The player count is a lower limit on sides: ALPHA has 2, NORUINS 3 and ZETA 4, so asking for
    // 3 drops ALPHA and asking for 5 drops them all. Row 2 is Norland, the first world after the
    // two fixed rows. RENAMED and GROUP/INNER appear in no case.
    const std::vector<Case> cases = {
        {kDefaultWorldRow, 1, {"ALPHA", "NORUINS", "ZETA"}},
        {kDefaultWorldRow, 3, {"NORUINS", "ZETA"}},
        {kDefaultWorldRow, 5, {}},
        {2, 8, {"MIDDLE"}},
        {kRandomWorldRow, 1, {}},
        {-1, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << ", players " << c.players);
        EXPECT_EQ(folders(listScenarios(c.row, rows, c.players)), c.folders);
    }
    EXPECT_EQ(listScenarios(0, rows, 1)[0].title, "Alpha");

    ScenarioSummaryRec s{};
    ASSERT_TRUE(readScenarioSummary("ALPHA", false, s));
    EXPECT_STREQ(s.szTitle, "Alpha");
    EXPECT_EQ(s.nSides, 2);
    EXPECT_EQ(s.nCities, 12);
    EXPECT_EQ(s.nRuins, 3);
    EXPECT_EQ(s.nWidth, 40);
    EXPECT_EQ(s.nHeight, 32);
    // A stale value is planted in the reused record to prove that a missing RUIN.DAT sets the
    // count to 0 instead of leaving it untouched.
    s.nRuins = 77;
    ASSERT_TRUE(readScenarioSummary("NORUINS", false, s));
    EXPECT_EQ(s.nRuins, 0);
    EXPECT_FALSE(readScenarioSummary("..\\ALPHA", false, s));
    EXPECT_FALSE(readScenarioSummary("", false, s));
}

TEST_F(ScenarioList, TheRandomRowListsTheGeneratedScenariosOfAnyWorld) {
    ScenarioFileRec rec{};
    std::strcpy(rec.szFolder, "RMAP1");
    std::strcpy(rec.szTitle, "Generated");
    // Generated scenarios live under RANDSCEN, and this one is listed without CITY.DAT or MAP.DAT.
    folder.write("RANDSCEN/RMAP1/SCENARIO.DAT", bytes(&rec, sizeof rec));
    std::vector<SidesFileRec> side(9);
    side[0].bInGame = side[1].bInGame = 1;
    folder.write("RANDSCEN/RMAP1/SIDES.DAT", bytes(side.data(), side.size() * sizeof side[0]));
    // The length of 9 is passed because the literal holds zero bytes. No world file is named Far,
    // yet the random row still lists the scenario.
    folder.write("RANDSCEN/RMAP1/WORLD.DAT", std::string("Far\0\0\0\0\0\0", 9));
    const auto rows = listWorlds();
    EXPECT_EQ(folders(listScenarios(kRandomWorldRow, rows, 2)), std::vector<std::string>{"RMAP1"});
    EXPECT_TRUE(listScenarios(kDefaultWorldRow, rows, 1).empty());
}

} // namespace
