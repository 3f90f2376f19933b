/*
 * Places cities, armies and a ruin in a 16 by 16 world, or writes small data files, and checks the
 * lookups at their edges. These include razed cities, a ninth army, a cell off the map and a
 * record past the end of its file. The city lookups return an index, with -1 for no match.
 */
#include "world/state_queries.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/temp_folder.h"
#include "tests/world/game_builder.h"
#include "world/file_folders.h"
#include "world/scenario_text.h"

namespace {

class StateQueriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        testgame::build({16, 16, 0, 0, false});
        installFileFolders();
    }
    TempGameFolder folder;
};

TEST_F(StateQueriesTest, NearestCityTakesRazedCitiesAndTheOwnerFilter) {
    // This city is index 0 and belongs to side 1. The razed one added next is index 1.
    testgame::addCity(10, 10, 1, 1);
    testgame::addCity(5, 5, 0, 0); // razed, and nearest
    EXPECT_EQ(nearestCity(4, 4, kAnyOwner, false), 1);
    EXPECT_EQ(nearestCity(4, 4, 1, false), 0);
    EXPECT_EQ(nearestCity(4, 4, 3, false), -1);
    g.Options.byView = 0x10; // hidden map: the viewing side has explored nothing
    EXPECT_EQ(nearestCity(4, 4, kAnyOwner, true), -1);
    // A city covers two by two cells, so the one at (5, 5) reaches to (6, 6) and (7, 6) is
    // outside.
    EXPECT_EQ(cityAt(6, 6), 1);
    EXPECT_EQ(cityAt(7, 6), -1);
    // Case is ignored, but the whole name must match.
    EXPECT_EQ(findCityByName("CITY1"), 0);
    EXPECT_EQ(findCityByName("City"), -1);
}

TEST_F(StateQueriesTest, ArmiesAtCountsEveryArmyAndListsEight) {
    for (int i = 0; i < 9; ++i) testgame::addArmy(0, 3, 3, 0);
    uint16_t list[8];
    // The return value can exceed the eight entries of the list, so a caller must not use it
    // unchecked as a loop bound.
    EXPECT_EQ(armiesAt(3, 3, list), 9);
    EXPECT_EQ(list[7], 8);
    EXPECT_EQ(armiesAt(-1, 3, list), 0);
    // The list held armies from the call before, so even a cell off the map must clear it.
    EXPECT_EQ(list[0], 0);
}

TEST_F(StateQueriesTest, OccupancyMarksFollowCitiesArmiesAndRuins) {
    testgame::addCity(2, 2, 1, 1);
    testgame::addArmy(0, 9, 9, 0);
    g.nRuin = 1;
    g.Ruin[0].nX = 12;
    g.Ruin[0].nY = 12;
    g.Ruin[0].byKnownBy = 0x05;
    // Nothing stands on this cell, so the rebuild has to wipe the mark.
    cellOwner.set(*mapCellAt(14, 14), 3);
    rebuildMapOccupancy();
    EXPECT_EQ(cellOwner(*mapCellAt(3, 3)), 1u);
    EXPECT_EQ(cellOwner(*mapCellAt(9, 9)), 0u);
    EXPECT_EQ(cellArmy(*mapCellAt(9, 9)), 1u);
    EXPECT_EQ(cellOwner(*mapCellAt(14, 14)), kNoOwner);
    EXPECT_EQ(ruinCellKnownBy(*mapCellAt(12, 12)), 5u);
}

TEST_F(StateQueriesTest, AreaRecordPastTheFileEndIsTheDefault) {
    // A record is 34 bytes, with the name in the first 32 and the value after it.
    std::string area(34, '\0');
    std::memcpy(area.data(), "Dark Wood", 9);
    area[32] = 7;
    folder.write("AREA.DAT", area + std::string(34, 'x')); // record 1 has no terminator
    AreaRec rec;
    readAreaRecord(0, &rec);
    EXPECT_STREQ(rec.szName, "Dark Wood");
    EXPECT_EQ(rec.nValue, 7);
    readAreaRecord(1, &rec);
    EXPECT_EQ(std::strlen(rec.szName), 31u);
    // The file holds two records, 68 bytes, and record 255 would start at byte 8670.
    readAreaRecord(255, &rec);
    EXPECT_EQ(rec.nValue, 10);
}

TEST_F(StateQueriesTest, ScenarioTitleComesFromTheCurrentScenarioFolder) {
    std::string record(376, '\0');
    std::memcpy(record.data() + 56, "Isles of Fire", 13);
    g.bRandomMap = 1;
    testgame::setText(gScenario, "R1");
    folder.write("RANDSCEN/R1/SCENARIO.DAT", record);
    char title[40];
    readScenarioTitle(title, sizeof title);
    EXPECT_STREQ(title, "Isles of Fire");
    // The buffer still holds the title just read, so a missing file must empty it.
    testgame::setText(gScenario, "NONE");
    readScenarioTitle(title, sizeof title);
    EXPECT_STREQ(title, "");
}

} // namespace
