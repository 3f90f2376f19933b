// The strategic picture of a random map over small maps: the remainder rule, the colours drawn and
// left out, the tile shapes, roads and city marks, and the game's dice left alone.
#include "setup/strat_map_render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "engine/dice.h"
#include "world/game_state.h"
#include "world/map_records.h"

namespace {

constexpr uint8_t kBase = 3; // the base picture's colour: not drawn over, it stays

struct StratRender : ::testing::Test {
    TerrainColours colours;
    void SetUp() override {
        g.nCity = 0;
        for (int t = 0; t < kColourKinds; ++t) colours.kind[t].c[0] = static_cast<uint16_t>(20 + t);
        colours.nRoad = 60;
        colours.nCityMark = 61;
    }
    static void map(int w, int h) {
        int shift = 0;
        while ((1 << shift) < w) ++shift;
        gMapHeader = MapHeaderRec{static_cast<int16_t>(w),
                                  static_cast<int16_t>(h),
                                  static_cast<int16_t>(1 << shift),
                                  static_cast<int16_t>(shift),
                                  static_cast<int16_t>((1 << shift) * h),
                                  100,
                                  125,
                                  {0, 0}};
        std::memset(gMapCell, 0, sizeof gMapCell);
    }
    StratPicture render(int w, int h) {
        StratPicture p{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h, kBase)};
        renderStratPicture(p, colours, 7);
        return p;
    }
};

TEST_F(StratRender, AWideMapSpreadsItsCellsOverThePixelsByTheRemainder) {
    map(128, 1);
    int pixels = 0, none = 0;
    for (int x = 0; x < 128; ++x) {
        std::memset(gMapCell, 0, sizeof(MapCell) * 128);
        cellTerrain.set(*mapCellAt(x, 0), 1);
        const StratPicture p = render(100, 1);
        const int n = static_cast<int>(std::count(p.pixels.begin(), p.pixels.end(), 21));
        EXPECT_LE(n, 1) << x;
        pixels += n;
        none += n == 0;
    }
    EXPECT_EQ(pixels, 100);
    EXPECT_EQ(none, 28);
    // A small map: each cell a block of whole pixels, the picture covered.
    map(3, 2);
    const StratPicture p = render(10, 5);
    EXPECT_EQ(std::count(p.pixels.begin(), p.pixels.end(), kBase), 0);
}

TEST_F(StratRender, LowColoursLeaveTheBaseButShadingAndRoadsDrawAlways) {
    map(2, 2);
    colours.kind[0].c[0] = 9;
    const StratPicture low = render(14, 14);
    EXPECT_EQ(std::count(low.pixels.begin(), low.pixels.end(), kBase), 14 * 14);
    // Shaded ground draws its colours whatever their value; a road its colour.
    colours.kind[0].nMode = 2;
    for (uint16_t& c : colours.kind[0].c) c = 5;
    cellFeature.set(*mapCellAt(0, 0), FEATURE_ROAD);
    colours.nRoad = 4;
    const StratPicture p = render(14, 14);
    EXPECT_EQ(std::count(p.pixels.begin(), p.pixels.end(), 5) +
                  std::count(p.pixels.begin(), p.pixels.end(), 4),
              14 * 14);
    EXPECT_EQ(std::count(p.pixels.begin(), p.pixels.end(), 4), 49);
}

TEST_F(StratRender, CornerTilesTakeTheirShapeAndBands) {
    // Tile 0 of a 7 x 7 cell is shape 0 row for row; tile 9 is whole; a 2 x 2 cell uses the first
    // and the last column and row.
    const char* shape0[7] = {"0000011", "0001111", "0011111", "0111111", "0111111", "1111111", "1111111"};
    for (int dy = 0; dy < 7; ++dy)
        for (int dx = 0; dx < 7; ++dx) {
            EXPECT_EQ(cellShapeInside(0, dx, dy, 7, 7, 0), shape0[dy][dx] == '1') << dx << "," << dy;
            EXPECT_TRUE(cellShapeInside(0, dx, dy, 7, 7, 9));
        }
    EXPECT_FALSE(cellShapeInside(0, 0, 0, 2, 2, 0));
    EXPECT_TRUE(cellShapeInside(0, 1, 0, 2, 2, 0));
    EXPECT_TRUE(cellShapeInside(0, 0, 0, 1, 1, 0));
    EXPECT_FALSE(cellShapeInside(1, 6, 0, 7, 7, 9)); // a road bend of shape 1
    EXPECT_EQ(cellShapeBand(0, 0, 7, 7, 0), 0);
    EXPECT_EQ(cellShapeBand(6, 6, 7, 7, 0), 1);
    EXPECT_EQ(cellShapeBand(6, 2, 7, 7, 0), 2);
    EXPECT_EQ(cellShapeBand(6, 6, 7, 7, 17), 3);
    EXPECT_EQ(cellShapeBand(1, 1, 7, 7, 25), 1);
    // Mode 3 draws the bands in c1-c3 inside and c0 outside.
    map(1, 1);
    colours.kind[0] = {{30, 31, 32, 33, 0, 0, 0}, 0, 0, 3, {}};
    cellVariant.set(gMapCell[0], 0);
    const StratPicture p = render(7, 7);
    EXPECT_EQ(p.pixels[0], 30);
    EXPECT_EQ(p.pixels[6 * 7 + 6], 31);
    EXPECT_EQ(p.pixels[2 * 7 + 6], 32);
}

TEST_F(StratRender, CitiesMarkTheCornersNearTheirMiddle) {
    map(4, 4);
    g.nCity = 1;
    g.City[0].nX = 1;
    g.City[0].nY = 1;
    for (const auto& [x, y] : {std::pair{1, 1}, std::pair{2, 1}, std::pair{1, 2}, std::pair{2, 2}})
        cellFeature.set(*mapCellAt(x, y), FEATURE_CITY);
    const StratPicture p = render(12, 12); // 3 x 3 pixels a cell
    EXPECT_EQ(std::count(p.pixels.begin(), p.pixels.end(), 61), 12);
    for (const auto& [x, y] : {std::pair{5, 5}, std::pair{6, 5}, std::pair{5, 6}, std::pair{6, 6}})
        EXPECT_EQ(p.pixels[static_cast<size_t>(y * 12 + x)], 61) << x << "," << y;
    g.nCity = 0;
}

TEST_F(StratRender, TheSamePictureTwiceAndTheGamesDiceUntouched) {
    map(6, 6);
    colours.kind[1].nMode = 2;
    colours.kind[1].nRoughness = 2;
    colours.kind[1].nHeightBase = 20;
    for (int i = 0; i < 7; ++i) colours.kind[1].c[i] = static_cast<uint16_t>(40 + i);
    colours.kind[2] = {{30, 31, 32, 33, 34, 0, 0}, 0, 0, 6, {}};
    for (int i = 0; i < 36; ++i) cellTerrain.set(gMapCell[(i / 6) * 8 + i % 6], 1 + i % 2);
    xSetRandomSeed(1234);
    const StratPicture first = render(60, 60);
    EXPECT_EQ(xGetRandomSeed(), 1234u);
    EXPECT_EQ(render(60, 60).pixels, first.pixels);
    std::vector<uint8_t> bytes(kTerrainColourFileSize - 1);
    EXPECT_FALSE(parseTerrainColours(bytes, colours));
    bytes.push_back(0);
    bytes[18 + 8] = 2; // kind 0's mode
    ASSERT_TRUE(parseTerrainColours(bytes, colours));
    EXPECT_EQ(colours.kind[0].nMode, 2);
}

} // namespace
