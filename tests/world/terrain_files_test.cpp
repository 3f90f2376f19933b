/*
 * Writes a terrain set file, loads it and checks the count limits, the named records and the
 * pictures placed in their bitmaps. The tests start from the good set in fx.terrain and change one
 * part of a copy. gTerrainSet is global and keeps its contents from one load to the next, which
 * one test uses to see what a load leaves untouched.
 */
#include "world/terrain_files.h"

#include <gtest/gtest.h>

#include "engine/bitmap_list.h"
#include "tests/support/scenario_test.h"

namespace {

class TerrainFiles : public ScenarioFileTest {
protected:
    int loadWith(const TerrainFileRec& rec, bool bind = false) {
        writeRecordFile("TERRAIN.DAT", FILE_KIND_SCENARIO, rec);
        return loadTerrainSet(bind);
    }
};

} // namespace

TEST_F(TerrainFiles, CountsPastTheirTablesAreRefused) {
    // The first row is the largest set accepted: 22 types, 2 extras and 4 overlays. One more of
    // any of them is refused, as is a negative count, while an empty set loads.
    const struct {
        int16_t terrain, extra, overlay;
        int loads;
    } cases[] = {{22, 2, 4, 1}, {23, 2, 1, 0}, {4, 3, 1, 0},  {4, 2, 5, 0},
                 {-1, 2, 1, 0}, {4, -1, 1, 0}, {4, 2, -3, 0}, {0, 0, 0, 1}};
    for (const auto& c : cases) {
        TerrainFileRec rec = fx.terrain;
        rec.nTerrain = c.terrain;
        rec.nExtra = c.extra;
        rec.nOverlay = c.overlay;
        for (int i = 4; i < 22; ++i) rec.szTerrain[i][0] = '\0'; // unnamed types open no file
        // All overlay names point at the same existing file, so the outcome depends on the counts
        // alone.
        for (int i = 1; i < 4; ++i) fixture::setText(rec.szOverlay[i], "REEF");
        EXPECT_EQ(loadWith(rec), c.loads) << c.terrain << "/" << c.extra << "/" << c.overlay;
    }
}

TEST_F(TerrainFiles, ClassesFromTheSetAndForcedCosts) {
    ASSERT_EQ(loadWith(fx.terrain), 1);
    const TerrainSetRec& set = gTerrainSet;
    EXPECT_STREQ(set.Terrain[0].szName, "Grass");
    EXPECT_EQ(set.Terrain[1].nClass, TERRAIN_WATER);
    EXPECT_EQ(set.Terrain[1].nMoveCost, 4);
    EXPECT_EQ(set.Terrain[2].nMoveCost, 0); // class 4
    EXPECT_EQ(set.Terrain[3].nMoveCost, 7); // class 5
    EXPECT_STREQ(set.Extra[1].szName, "Bridge");
    EXPECT_STREQ(set.Overlay[0].szName, "Reef");
    EXPECT_STREQ(set.szBonusTerrain[1], "MARSH");
    EXPECT_EQ(set.bWoodsFirst, 1);
}

TEST_F(TerrainFiles, EmptyNamesAndBadRecordFiles) {
    // The value is planted in the global set, so it survives only if the load does not touch
    // record 2.
    gTerrainSet.Terrain[2].nMoveCost = 99;
    TerrainFileRec rec = fx.terrain;
    rec.szTerrain[2][0] = '\0';
    ASSERT_EQ(loadWith(rec), 1);
    EXPECT_EQ(gTerrainSet.Terrain[2].nMoveCost, 99) << "an unnamed type keeps its record";

    rec = fx.terrain;
    rec.szExtra[1][0] = '\0';
    EXPECT_EQ(loadWith(rec), 0) << "an extra record is read even without a name";

    rec = fx.terrain;
    fixture::setText(rec.szTerrain[0], "..\\X");
    EXPECT_EQ(loadWith(rec), 0) << "a name that leaves its folder";

    // The set itself is good again. The failure comes from one of the files it names, cut to 87
    // bytes.
    writeGameFile("WATER.TER", FILE_KIND_TERRAIN, &fx.terrains[1], 87);
    EXPECT_EQ(loadWith(fx.terrain), 0) << "a short record";
}

TEST_F(TerrainFiles, PicturesGoToTheirBitmaps) {
    ASSERT_EQ(loadWith(fx.terrain, true), 1);
    EXPECT_TRUE(gBmapList.xFind(11)->xIsLoaded());
    EXPECT_TRUE(gBmapList.xFind(14)->xIsLoaded());
    // Type i uses bitmap 11 + i. The set has four types, so 14 is the last one filled and 15 stays
    // empty.
    EXPECT_FALSE(gBmapList.xFind(15)->xIsLoaded());
    EXPECT_TRUE(gBmapList.xFind(34)->xIsLoaded());
    EXPECT_TRUE(gBmapList.xFind(115)->xIsLoaded());
    EXPECT_FALSE(gBmapList.xFind(119)->xIsLoaded()) << "no special record";
    const xcBmap* sheet = gBmapList.xFind(56);
    ASSERT_TRUE(sheet->xIsLoaded());
    EXPECT_EQ(sheet->xPixels()[10 * sheet->xPitch() + 32], 80) << "bonus terrain 1 at (32, 10)";
    // This samples the bottom right corner of the icon: x = 96 + 47 = 143, y = 23.
    EXPECT_EQ(sheet->xPixels()[23 * sheet->xPitch() + 143], 80) << "icon 0, 48 x 24 at (96, 0)";
}
