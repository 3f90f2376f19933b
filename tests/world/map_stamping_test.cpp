/*
 * Checks that stampMapFeatures copies cities, ruins and sites from the game state into the map
 * cells they stand on. SetUp builds an 8 x 8 map by hand with one city, one ruin and two sites of
 * the same type, and no files are involved. Both SetUp and TearDown reset the global state, so
 * nothing carries over between tests.
 */
#include "world/map_stamping.h"

#include <gtest/gtest.h>

#include "tests/support/scenario_fixture.h"

namespace {

class MapStamping : public ::testing::Test {
protected:
    void SetUp() override {
        resetGameState();
        gMapHeader = {8, 8, 8, 3, 64, 100, 125, {0, 0}};
        g.nCity = 1;
        CityRec& c = g.City[0];
        c.nX = 2;
        c.nY = 3;
        c.nOwner = 5;
        c.nLevel = 0;
        c.nCitySet = 2;
        g.nRuin = 1;
        g.Ruin[0].nX = 6;
        g.Ruin[0].nY = 1;
        g.Ruin[0].nType = 5;
        g.Ruin[0].byKnownBy = 0xA5;
        g.nSite = 2;
        // The two sites differ in position and in the last value, which marks the second one as
        // razed.
        g.Site[0] = SiteRec{1, 1, {}, {}, 3, 0};
        g.Site[1] = SiteRec{1, 6, {}, {}, 3, 1};
        g.SiteType[3].Bonus.nCode = BONUS_PORT;
        g.SiteType[3].bCellFlag5 = 1;
    }
    void TearDown() override { resetGameState(); }
};

} // namespace

TEST_F(MapStamping, FeaturesAndTheirBits) {
    // A stale port flag on an empty cell: stamping has to clear it as well as set the real ones.
    cellPort.set(*mapCellAt(7, 7), 1);
    cellArea.set(*mapCellAt(3, 4), 9);
    ASSERT_EQ(stampMapFeatures(), 1);

    for (int corner = 0; corner < 4; ++corner) {
        // A city covers 2 x 2 cells from its own position. Corner 0 is (2, 3), corner 1 is (3, 3),
        // corner 2 is (2, 4) and corner 3 is (3, 4).
        const MapCell& cell = *mapCellAt(2 + corner % 2, 3 + corner / 2);
        EXPECT_EQ(cellFeature(cell), FEATURE_CITY);
        EXPECT_EQ(cityCellCorner(cell), static_cast<unsigned>(corner));
        EXPECT_EQ(cityCellOwner(cell), 5u);
        EXPECT_EQ(cityCellRazed(cell), 1u) << "level 0";
        EXPECT_EQ(cityCellSet(cell), 2u);
    }
    EXPECT_EQ(cellArea(*mapCellAt(3, 4)), 9u) << "the rest of the feature word stays";

    const MapCell& ruin = *mapCellAt(6, 1);
    EXPECT_EQ(cellFeature(ruin), FEATURE_RUIN);
    EXPECT_EQ(ruinCellKnownBy(ruin), 0xA5u);
    EXPECT_EQ(ruinCellType(ruin), 5u);

    EXPECT_EQ(cellPort(*mapCellAt(7, 7)), 0u);
    const MapCell& port = *mapCellAt(1, 1);
    EXPECT_EQ(cellFeature(port), FEATURE_SITE);
    EXPECT_EQ(siteCellType(port), 3u);
    EXPECT_EQ(siteCellFlag5(port), 1u);
    EXPECT_EQ(cellPort(port), 1u);
    EXPECT_EQ(cellPort(*mapCellAt(1, 6)), 0u) << "a razed port does not work";
    EXPECT_EQ(siteCellRazed(*mapCellAt(1, 6)), 1u);
}
