// The tiles the tables give water and land cells beyond the corner tables: one-cell water
// channels, the river sheet's channels and mouths, and the edge tiles of land kinds where they meet
// the base ground.
#include <gtest/gtest.h>

#include <set>

#include "world/terrain_tiles.h"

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

// Arms: 1 N, 2 E, 4 S, 8 W.
TEST(MapTiling, RiverTilesByTheirChannelsAndTheSeasCornerWater) {
    struct Case {
        const char* what;
        uint8_t water, arms;
        int tile; // -1: no such river tile
    };
    const Case cases[] = {
        {"a pond", 0, 0, 0},
        {"a spring, flowing south", S, 4, 4},
        {"a bend from north to west", N | W, 1 | 8, 9},
        {"a junction", N | S | W, 1 | 4 | 8, 13},
        {"diagonal water completes no corner", N | S | NE | SW, 1 | 4, -2},
        {"a mouth on a straight coast, the sea west", N | E | S | SW | W | NW, 2, 17},
        {"a mouth at the coast's inner corner", N | S | SW | W, 1, 24},
        {"a river two cells wide", N | NE | E | S | W, 1 | 2 | 4 | 8, -1},
        {"a channel into the sea's corner", S | SW | W, 4, -1},
        {"within open water", 0xFF, 0, -1},
    };
    for (const Case& c : cases) {
        const int tile = riverTile(c.water, c.arms, 0, 0);
        if (c.tile == -2)
            EXPECT_EQ(riverShape(tile).nArms, c.arms) << c.what;
        else
            EXPECT_EQ(tile, c.tile) << c.what;
    }
    // Every tile of the sheet is the tile of its own shape, straight runs in three pictures by position.
    std::set<int> straight;
    for (int tile = 0; tile < kRiverTiles; ++tile) {
        const RiverShape s = riverShape(tile);
        uint8_t water =
            (s.nArms & 1 ? N : 0) | (s.nArms & 2 ? E : 0) | (s.nArms & 4 ? S : 0) | (s.nArms & 8 ? W : 0);
        if (s.nCorners & CORNER_NE) water |= N | NE | E;
        if (s.nCorners & CORNER_SE) water |= E | SE | S;
        if (s.nCorners & CORNER_SW) water |= S | SW | W;
        if (s.nCorners & CORNER_NW) water |= W | NW | N;
        for (int x = 0; x < 12; ++x) {
            const RiverShape back = riverShape(riverTile(water, s.nArms, x, 3));
            EXPECT_EQ(back.nCorners, s.nCorners) << tile;
            EXPECT_EQ(back.nArms, s.nArms) << tile;
            if (s.nArms == (1 | 4)) straight.insert(riverTile(water, s.nArms, x, 3));
        }
    }
    EXPECT_EQ(straight, (std::set<int>{5, 28, 29}));
}

} // namespace
