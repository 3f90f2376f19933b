/*
 * Checks the random terrain generator at two levels. The step tests call single drawing steps on a
 * hand-made 20 x 20 block of water, reached through the global gTerrainWork. The others run the
 * whole generator into the global map and inspect its cells or compare a hash of them. Both levels
 * depend on the global dice, so the seed is set before any step or map is made, and the map header
 * has to be set before the cells are generated and read.
 */
#include "setup/terrain_generator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/dice.h"
#include "setup/terrain_work.h"
#include "world/map_records.h"

namespace {

// The size is used as an index into gRandomMapRanges, so it must be below kRandomMapSizes. The
// city count is the largest that size allows.
RandomMapParams params(uint16_t size, uint16_t layout, uint8_t preview = 0) {
    RandomMapParams p{};
    std::strncpy(p.szName, "Random", sizeof p.szName - 1);
    p.bPreview = preview;
    p.nSize = size;
    p.nCities = gRandomMapRanges[size].cities.nMax;
    p.nLandmasses = layout;
    return p;
}

// Generates the terrain of a size, layout and seed into a cleared map.
std::vector<MapCell> generate(uint16_t size, uint16_t layout, uint16_t seed, uint8_t preview = 0) {
    int16_t px = 0;
    int16_t py = 0;
    // Sets the header whose nCells bounds the copy returned below; the two values it hands back
    // are not needed here.
    setRandomMapHeader(size, px, py);
    // Clears the whole array, not just this map's cells, so nothing of an earlier map can reach
    // the hash.
    std::memset(gMapCell, 0, sizeof gMapCell);
    // The seed fills both halves of the 32-bit value: 77 gives 77 * 65536 + 77 = 5046349. The cast
    // comes before the shift because 65535 shifted by 16 would not fit a signed int.
    xSetRandomSeed((static_cast<uint32_t>(seed) << 16) | seed);
    TerrainCategories categories{};
    SiteFormats formats{};
    EXPECT_TRUE(generateRandomTerrain(params(size, layout, preview), categories, formats));
    // Returns a copy, so two maps can be compared although the next call overwrites gMapCell.
    return {gMapCell, gMapCell + gMapHeader.nCells};
}

// The 32-bit FNV-1a hash over the raw bytes of the cells. It depends on the layout of MapCell as
// well as on its values, so a changed layout changes the golden numbers too.
uint32_t fnv(const std::vector<MapCell>& cells) {
    uint32_t h = 2166136261u;
    const auto* p = reinterpret_cast<const unsigned char*>(cells.data());
    for (size_t i = 0; i < cells.size() * sizeof(MapCell); ++i) h = (h ^ p[i]) * 16777619u;
    return h;
}

int kindAt(int x, int y) {
    return static_cast<int>(cellTerrain(*mapCellAt(x, y)));
}

// A work block on a small map of water for the step tests.
struct WorkFixture : ::testing::Test {
    std::unique_ptr<TerrainWork> work = std::make_unique<TerrainWork>();
    void SetUp() override {
        gTerrainWork = work.get();
        gTerrainWidth = 20;
        gTerrainHeight = 20;
        // Fills the whole class array, also beyond the 20 x 20 cells in use.
        std::memset(work->byClass, kClassWater, sizeof work->byClass);
        // The eight neighbours clockwise from north, with y growing downwards. They are filled in
        // here because the step tests do not go through generateRandomTerrain.
        constexpr TerrainPoint kDir8[8] = {{0, -1}, {1, -1}, {1, 0},  {1, 1},
                                           {0, 1},  {-1, 1}, {-1, 0}, {-1, -1}};
        std::memcpy(work->dir8, kDir8, sizeof kDir8);
        xSetRandomSeed(1234);
    }
    // The block is freed with the fixture after this, so the global must not keep pointing to it.
    void TearDown() override { gTerrainWork = nullptr; }
    // Both corners are included; the array is indexed by x first.
    void fill(int x0, int y0, int x1, int y1, uint8_t c) {
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y) work->byClass[x][y] = c;
    }
};

// The slope decides between straight and diagonal. From (5, 5), the offset (5, 2) goes straight
// east but (5, 3) diagonally, and (2, 1) is still diagonal. On the steep side (2, -4) is diagonal
// and (1, -3) goes straight north.
TEST_F(WorkFixture, DirectionTowardsFollowsTheSlopeThresholds) {
    struct Case {
        TerrainPoint b;
        TerrainPoint d;
    };
    const Case cases[] = {
        {{5, 5}, {0, 0}},  {{5, 9}, {0, 1}},  {{5, 1}, {0, -1}}, {{9, 5}, {1, 0}},  {{1, 5}, {-1, 0}},
        {{6, 8}, {0, 1}},  {{7, 6}, {1, 1}},  {{10, 7}, {1, 0}}, {{10, 8}, {1, 1}}, {{6, 2}, {0, -1}},
        {{7, 1}, {1, -1}}, {{4, 8}, {0, 1}},  {{3, 6}, {-1, 1}}, {{0, 7}, {-1, 0}}, {{3, 3}, {-1, -1}},
        {{4, 1}, {0, -1}}, {{4, 7}, {-1, 1}},
    };
    for (const Case& c : cases) {
        const TerrainPoint d = directionTowards({5, 5}, c.b);
        EXPECT_EQ(d, c.d) << c.b.x << "," << c.b.y;
    }
}

// A region of -1 values means the whole map, here 0 to 19. Otherwise it is a corner and a size:
// from (3, 4) with 10 x 10 cells the last cell is (12, 13).
TEST_F(WorkFixture, ClampPointKeepsInsideTheRegionOrTheMap) {
    EXPECT_EQ(clampPoint({-3, 25}, -1, -1, -1, -1), (TerrainPoint{0, 19}));
    EXPECT_EQ(clampPoint({3, 3}, 3, 4, 10, 10), (TerrainPoint{3, 4}));
    EXPECT_EQ(clampPoint({13, 14}, 3, 4, 10, 10), (TerrainPoint{12, 13}));
    // Sides count clockwise from the top as 0, and -1 means not on the border. In the two corners
    // tried, the left or right side wins over the top or bottom.
    EXPECT_EQ(borderSide({0, 0}), 3);
    EXPECT_EQ(borderSide({5, 0}), 0);
    EXPECT_EQ(borderSide({19, 19}), 1);
    EXPECT_EQ(borderSide({5, 19}), 2);
    EXPECT_EQ(borderSide({5, 5}), -1);
}

// With the start equal to the target there is no line to follow, so even a width of 3 must paint
// one cell only.
TEST_F(WorkFixture, LoneRidgeOnItsOwnTargetPaintsOnlyThePeak) {
    fill(0, 0, 19, 19, kClassLand);
    drawRidge({0, 0}, {0, 0}, 3, kClassMountains);
    int painted = 0;
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 20; ++y) painted += work->byClass[x][y] == kClassMountains ? 1 : 0;
    EXPECT_EQ(painted, 1);
    EXPECT_EQ(work->byClass[0][0], kClassMountains);
}

// At x = 3 the hills lie on the line, y = 10, and two cells away at 8 and 12, while 9 and 11
// between them stay land.
TEST_F(WorkFixture, WideHillRidgeLeavesTheCellsBesideItsLine) {
    fill(0, 0, 19, 19, kClassLand);
    drawRidge({2, 10}, {4, 10}, 3, kClassHills); // short enough to step straight east
    EXPECT_EQ(work->byClass[3][10], kClassHills);
    EXPECT_EQ(work->byClass[3][8], kClassHills);
    EXPECT_EQ(work->byClass[3][12], kClassHills);
    EXPECT_EQ(work->byClass[3][9], kClassLand);
    EXPECT_EQ(work->byClass[3][11], kClassLand);
}

// The cell (10, 10) starts as water like (2, 2); only the ring around it makes the difference.
TEST_F(WorkFixture, FillTurnsPocketsInsideTheCoastIntoLand) {
    // A ring of coast inside the region: the inside becomes land, the outside water.
    for (int i = 5; i <= 14; ++i) {
        work->byClass[i][5] = work->byClass[i][14] = kClassLand;
        work->byClass[5][i] = work->byClass[14][i] = kClassLand;
    }
    fillLandmass(0, 0, 20, 20);
    EXPECT_EQ(work->byClass[10][10], kClassLand);
    EXPECT_EQ(work->byClass[5][5], kClassLand);
    EXPECT_EQ(work->byClass[2][2], kClassWater);
    EXPECT_EQ(work->byClass[19][19], kClassWater);
}

TEST_F(WorkFixture, ValleyThroughACoastTurnsWaterIntoLand) {
    fill(0, 0, 19, 19, kClassMountains);
    // Must come after the mountains, which would otherwise cover the water again. Rows 10 to 19
    // then hold no land, so any land counted there was made by the passes.
    fill(0, 10, 19, 19, kClassWater);
    for (int i = 0; i < 5; ++i) cutPass(1);
    int land = 0;
    for (int x = 0; x < 20; ++x)
        for (int y = 10; y < 20; ++y) land += work->byClass[x][y] == kClassLand ? 1 : 0;
    EXPECT_GT(land, 0);
}

// The preview may not alter the result for the same seed, so it must not disturb the dice or the
// cells. The neighbouring seed 78 has to give another map, which shows that the seed has an effect
// at all.
TEST(TerrainGenerator, SameChoicesGiveTheSameMapWithOrWithoutPreview) {
    for (uint16_t size = 0; size < kRandomMapSizes; ++size) {
        const auto a = generate(size, 0, 77);
        const auto b = generate(size, 0, 77, 1);
        EXPECT_EQ(fnv(a), fnv(b)) << "size " << size;
        EXPECT_NE(fnv(a), fnv(generate(size, 0, 78))) << "size " << size;
    }
}

TEST(TerrainGenerator, EverySizeAndLayoutMakesASoundMap) {
    for (uint16_t size = 0; size < kRandomMapSizes; ++size) {
        for (uint16_t layout = 0; layout < kRandomMapLayouts; ++layout) {
            for (const uint16_t seed : {1, 500, 65535}) {
                // The returned copy is dropped: the checks read the global map, which holds this
                // map until the next call.
                generate(size, layout, seed);
                const int w = gMapHeader.nWidth;
                const int h = gMapHeader.nHeight;
                int land = 0;
                for (int x = 0; x < w; ++x) {
                    for (int y = 0; y < h; ++y) {
                        const MapCell& c = *mapCellAt(x, y);
                        const int kind = kindAt(x, y);
                        ASSERT_LE(kind, kClassMarsh);
                        ASSERT_NE(kind, kClassFill);
                        // Every cell of a kind other than 0 carries variant 9, and kind 0 carries
                        // variant 0.
                        EXPECT_EQ(cellVariant(c), kind != 0 ? 9u : 0u);
                        land += kind != kClassWater ? 1 : 0;
                        if (cellHasOverlay(c) != 0) {
                            // Only the border keeps forest that a diagonal fill left on water.
                            const bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
                            EXPECT_TRUE(border || kind != kClassWater) << x << "," << y;
                            EXPECT_EQ(c.wOverlay, 72);
                        }
                    }
                }
                EXPECT_GT(land, w * h / 10) << size << "/" << layout << "/" << seed;
            }
        }
    }
}

// The map is 75 rows high, so two equal bands take 75 / 2 = 37 rows each, rows 0 to 73, and row 74
// belongs to neither.
TEST(TerrainGenerator, TwoBandsLeaveTheOddLastRowWater) {
    for (const uint16_t seed : {3, 9}) {
        generate(2, 2, seed);
        ASSERT_EQ(gMapHeader.nHeight, 75);
        for (int x = 0; x < gMapHeader.nWidth; ++x) EXPECT_EQ(kindAt(x, 74), kClassWater) << x;
    }
}

TEST(TerrainGenerator, CategoriesAndSiteFormats) {
    // Run for its header and seed; its categories and formats stay local to generate, so the
    // generator is called again below to obtain them.
    generate(0, 0, 5);
    TerrainCategories categories{};
    SiteFormats formats{};
    ASSERT_TRUE(generateRandomTerrain(params(0, 0), categories, formats));
    EXPECT_EQ(categories[0], 3);
    EXPECT_EQ(categories[1], 1);
    EXPECT_EQ(categories[2], 2);
    EXPECT_EQ(categories[4], 0);
    EXPECT_EQ(categories[6], 0);
    EXPECT_STREQ(formats[0].data(), "Port %s");
    EXPECT_STREQ(formats[6].data(), "Sir %s");
}

// Pins the exact cells of one map per size. Any change in the order of dice rolls, the drawing
// steps or the cell layout alters these hashes, so new values belong only with an intended change.
TEST(TerrainGenerator, GoldenMapsPerSize) {
    constexpr uint32_t kGolden[kRandomMapSizes] = {537303505u, 3456700759u, 3222994366u,
                                                   941312397u, 3355598774u, 97768633u};
    for (uint16_t size = 0; size < kRandomMapSizes; ++size) {
        EXPECT_EQ(fnv(generate(size, size == 5 ? 4 : 0, 4242)), kGolden[size]) << "size " << size;
    }
}

} // namespace
