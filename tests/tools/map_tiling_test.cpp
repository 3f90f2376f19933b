// The tiles the map compiler gives water and land cells beyond the corner tables: one-cell water
// channels, and the edge tiles of land kinds where they meet the base ground.
#include <gtest/gtest.h>

#include "tools/data/map_tiling.h"

using namespace dv3data;

namespace {

// Neighbour bits: 0 N, 1 NE, 2 E, 3 SE, 4 S, 5 SW, 6 W, 7 NW.
constexpr uint8_t N = 1, NE = 2, E = 4, SE = 8, S = 16, SW = 32, W = 64, NW = 128;

TEST(MapTiling, ChannelsOnlyWhereTheCornerRuleShowsALonePatch) {
    struct Case {
        uint8_t mask;
        int tile;
    };
    const Case cases[] = {
        {N | S, kLaneNorthSouth},
        {N | S | NE | SW, kLaneNorthSouth}, // diagonals complete no corner
        {E | W, kLaneEastWest},
        {E | W | NW, kLaneEastWest},
        {N | W, -1},          // a bend
        {S, -1},              // a river's end
        {0, -1},              // a lone pond
        {N | S | E, -1},      // a junction
        {N | NE | E | S, -1}, // NE complete: the bank of wider water
        {0xFF, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(channelTile(c.mask), c.tile) << int(c.mask);
}

TEST(MapTiling, LandEdgeTilesNameTheirCornersAndLeavePlainTilesAlone) {
    EXPECT_EQ(landTile(0xFF, 5, 7), scatterTile(5, 7));
    EXPECT_LT(scatterTile(5, 7), kLandEdgeFirst);
    EXPECT_EQ(landTile(0, 0, 0), kLandEdgeFirst);
    EXPECT_EQ(landTile(E | SE | S, 0, 0), kLandEdgeFirst + CORNER_SE);
    EXPECT_EQ(landTile(uint8_t(~NW), 0, 0), kLandEdgeFirst + (CORNER_NE | CORNER_SE | CORNER_SW));
    for (uint8_t corners = 0; corners < 15; ++corners)
        EXPECT_EQ(cornersOfLandTile(kLandEdgeFirst + corners), corners);
    for (int plain = 0; plain < 4; ++plain) EXPECT_EQ(cornersOfLandTile(plain), 15);
    EXPECT_EQ(cornersOfLandTile(kLandEdgeFirst + 15), 15);
}

} // namespace
