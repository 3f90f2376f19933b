/*
 * Runs loadSideTypes on the fixture's scenario files and checks both the type tables it fills in g
 * and the picture sheet it builds for each side. The terrain set is loaded in SetUp, before any
 * types. Pictures are checked by sampling one pixel of a cell and comparing it with the colour
 * written to the file. Tests that need a bad or changed file write it over the good one and load
 * again, so later steps work on the files left by earlier ones.
 */
#include "world/side_type_files.h"

#include <gtest/gtest.h>

#include "engine/bitmap_list.h"
#include "tests/support/scenario_test.h"
#include "world/terrain_files.h"

namespace {

class SideTypes : public ScenarioFileTest {
protected:
    void SetUp() override {
        ScenarioFileTest::SetUp();
        ASSERT_EQ(loadTerrainSet(false), 1);
    }
};

// A sheet has 12 cells of 48 pixels in a row. Cell 17 is therefore row 1, column 5, and the sample
// lies at x = 5 * 48 + 10 = 250, y = 48. The sheet must exist, since the lookup is not checked.
uint8_t sheetPixel(int side, int cell) {
    const xcBmap* sheet = gBmapList.xFind(kFirstUnitSheet + side);
    return sheet->xPixels()[(cell / 12) * 48 * sheet->xPitch() + (cell % 12) * 48 + 10];
}

} // namespace

TEST_F(SideTypes, SlotsAdvanceWithEmptyNames) {
    SideRec& s = g.Side[0];
    std::memset(s.szArmyType, 0, sizeof s.szArmyType);
    fixture::setText(s.szArmyType[0], "PIKE");
    // With slot 0 this makes five names, PIKE in the even slots and KNIGHT in the odd ones. Slots
    // 1 to 3 stay empty, and the later names must keep their own slot numbers instead of moving
    // up.
    for (int k = 4; k < 8; ++k) fixture::setText(s.szArmyType[k], k % 2 ? "KNIGHT" : "PIKE");
    fixture::setText(s.szExtraType, "WOLF");
    ASSERT_EQ(loadSideTypes(), 1);
    EXPECT_EQ(g.nStdTypes[0], 5);
    EXPECT_EQ(g.ArmyType[0][3].szFile[0], '\0');
    EXPECT_STREQ(g.ArmyType[0][5].szFile, "KNIGHT");
    EXPECT_EQ(g.nExtraTypes[0], 1);
    // The extra type has a fixed place in slot 15, however many standard slots are empty.
    EXPECT_STREQ(g.ArmyType[0][15].szFile, "WOLF");
    EXPECT_EQ(g.nAllyTypes[kNeutralSide], 2);
    EXPECT_STREQ(g.ArmyType[kNeutralSide][9].szFile, "WOLF");
    EXPECT_EQ(g.nHeroClasses[1], 1);
    // Pictures: slot k in cell k, hero class c in cells 16 + 2c and 17 + 2c.
    EXPECT_EQ(sheetPixel(0, 5), fixture::unitColour(1));
    EXPECT_EQ(sheetPixel(0, 15), fixture::unitColour(3));
    // Cell 17 is 17 + 2 * 0, the second picture of hero class 0.
    EXPECT_EQ(sheetPixel(1, 17), 61);
    EXPECT_EQ(sheetPixel(kNeutralSide, 8), fixture::unitColour(2));
}

// Types the sides share are read once a load, yet each load reads the pictures again.
TEST_F(SideTypes, SharedTypesShowTheirPictureOnEverySideAndALaterLoadRereadsIt) {
    // The second pass changes the colour of the same file, so a picture remembered from the first
    // load would show up as 77.
    for (const uint8_t colour : {uint8_t{77}, uint8_t{78}}) {
        fixture::writePicture("PIKE", FILE_KIND_ARMY, 49, 209, colour);
        ASSERT_EQ(loadSideTypes(), 1);
        for (const int side : {0, 1, kNeutralSide}) EXPECT_EQ(sheetPixel(side, 0), colour) << side;
        EXPECT_EQ(sheetPixel(0, 1), fixture::unitColour(1));
        EXPECT_EQ(sheetPixel(1, 16), 60);
    }
    // A picture too small for a whole cell goes into no side's cell.
    fixture::writePicture("PIKE", FILE_KIND_ARMY, 49, 100, 79);
    ASSERT_EQ(loadSideTypes(), 1);
    for (const int side : {0, 1, kNeutralSide}) EXPECT_EQ(sheetPixel(side, 0), 78) << side;
}

TEST_F(SideTypes, SidesOutOfTheGameLoadNothing) {
    g.Side[1].bInGame = 0;
    ASSERT_EQ(loadSideTypes(), 1);
    EXPECT_EQ(g.nStdTypes[1], 0);
    EXPECT_EQ(g.ArmyType[1][0].szFile[0], '\0');
}

TEST_F(SideTypes, MoveKindFromTheTerrainNames) {
    // FLY is matched by exact case and wins over the other names, while the terrain names match in
    // any case.
    const struct {
        const char* names[4];
        bool woodsRule;
        uint8_t kind;
    } cases[] = {
        {{"FLY", "HILLS", "", ""}, true, MOVE_KIND_FLY},     {{"fly", "", "", ""}, true, MOVE_KIND_NONE},
        {{"hills", "", "", ""}, true, MOVE_KIND_FIRST},      {{"", "Marsh", "", ""}, true, MOVE_KIND_SECOND},
        {{"Forest", "MARSH", "", ""}, true, MOVE_KIND_BOTH}, // woods count as the first class
        {{"Forest", "", "", ""}, false, MOVE_KIND_NONE},     // not for hero classes
        {{"GRASS", "DUNES", "", ""}, true, MOVE_KIND_NONE},
    };
    for (const auto& c : cases) {
        // Each name has room for eight characters and a terminator, and the zero fill leaves the
        // unused ones empty.
        char names[4][9] = {};
        for (int i = 0; i < 4; ++i) fixture::setText(names[i], c.names[i]);
        EXPECT_EQ(moveKindOf(names, c.woodsRule), c.kind) << c.names[0] << " " << c.names[1];
    }
}

TEST_F(SideTypes, BadTypeFilesStopTheLoad) {
    ArmyTypeRec bad = fx.armyTypes[1];
    bad.Ability.nCode = 32;
    writeRecordFile("KNIGHT.ARM", FILE_KIND_ARMY, bad);
    EXPECT_EQ(loadSideTypes(), 0) << "ability code past the table";

    writeGameFile("KNIGHT.ARM", FILE_KIND_ARMY, &fx.armyTypes[1], 249);
    EXPECT_EQ(loadSideTypes(), 0) << "short file";

    // With the good KNIGHT record back, only the missing hero picture can make the next load fail.
    writeRecordFile("KNIGHT.ARM", FILE_KIND_ARMY, fx.armyTypes[1]);
    std::remove(folder.host("HERO/WIZF.BMP").c_str());
    EXPECT_EQ(loadSideTypes(), 0) << "a picture that does not load";

    fixture::writePicture("WIZF", FILE_KIND_HERO, 49, 209, 61);
    ASSERT_EQ(loadSideTypes(), 1);
    ArmyTypeRec unterminated = fx.armyTypes[0];
    // The name fills its field without a terminator. The load accepts it and cuts it to 15
    // characters, so string calls on it end inside the field.
    std::memset(unterminated.szName, 'N', sizeof unterminated.szName);
    writeRecordFile("PIKE.ARM", FILE_KIND_ARMY, unterminated);
    ASSERT_EQ(loadSideTypes(), 1);
    EXPECT_EQ(std::strlen(g.ArmyType[0][0].szName), 15u);
}
