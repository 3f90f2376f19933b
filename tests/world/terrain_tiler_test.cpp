// The tiler over small maps: every neighbour mask of every mode against the corner tables, the
// exceptions, roads, bridges and their alternation, the diagonal road patterns, and the rules a
// terrain set's records give.
#include "world/terrain_tiler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

// The corner tables by complete corners (NE 1, SE 2, SW 4, NW 8).
constexpr int kA[16] = {24, 16, 0, 8, 2, 29, 1, 15, 18, 17, 28, 7, 10, 6, 14, 9};
constexpr int kB[16] = {25, 19, 3, 11, 5, 29, 4, 31, 21, 20, 28, 23, 13, 22, 30, 12};
// Which table a cell takes, by (17x + 3y) mod 84.
constexpr int kP[84] = {0, 1, 0, 0, 1, 1, 0, 1, 0, 0, 0, 1, 0, 0, 1, 1, 0, 1, 0, 0, 1, 1, 1, 0, 0, 1, 0, 1,
                        0, 0, 1, 0, 1, 0, 0, 1, 1, 1, 1, 0, 1, 0, 1, 1, 0, 1, 1, 0, 0, 0, 1, 0, 1, 0, 1, 1,
                        0, 0, 0, 1, 1, 1, 0, 0, 1, 0, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 1, 0, 1, 1, 0, 1, 1, 1};

// A map of kinds, all off the map alike; kind 0 is land of mode 0, the others of the mode given.
struct SmallMap {
    int w, h;
    std::vector<MapCell> cells;
    TileRules rules;
    SmallMap(int width, int height) : w(width), h(height), cells(static_cast<size_t>(8 * height)) {
        for (int t = 0; t < kTiledKinds; ++t) rules.nFamily[t] = static_cast<uint16_t>(1u << t);
    }
    TileGrid grid() { return {cells.data(), w, h, 3}; }
    MapCell& at(int x, int y) { return cells[static_cast<size_t>(y * 8 + x)]; }
    void kind(int x, int y, int k) { cellTerrain.set(at(x, y), k); }
    void road(int x, int y) { cellFeature.set(at(x, y), FEATURE_ROAD); }
    bool tile() { return tileCells(grid(), rules, 0, 0, w, h); }
    unsigned variant(int x, int y) { return cellVariant(at(x, y)); }
    unsigned roadTile(int x, int y) { return roadCellTile(at(x, y)); }
};

int corners(int m) {
    auto has = [m](int b) { return (m >> b & 1) != 0; };
    return (has(0) && has(1) && has(2) ? 1 : 0) | (has(2) && has(3) && has(4) ? 2 : 0) |
           (has(4) && has(5) && has(6) ? 4 : 0) | (has(6) && has(7) && has(0) ? 8 : 0);
}

constexpr int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1}, kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

TEST(Tiler, EveryMaskOfEveryModeTakesItsTableTile) {
    // The middle cell at (1, 1) takes table B, at (1, 2) table A.
    for (const int cy : {1, 2})
        for (int mode = 0; mode <= 7; ++mode)
            for (int m = 0; m < 256; ++m) {
                SmallMap map(3, 4);
                map.rules.nMode[1] = static_cast<uint16_t>(mode);
                map.kind(1, cy, 1);
                for (int d = 0; d < 8; ++d)
                    if (m >> d & 1) map.kind(1 + kDx[d], cy + kDy[d], 1);
                map.tile();
                const int c = m == 220 ? 0 : corners(m);
                // Mode 0 takes V, 0 at (1, 1) and (1, 2); mode 7 has no tiling of its own.
                const int expected = mode == 0 || mode == 7 ? 0 : kP[(17 + 3 * cy) % 84] ? kB[c] : kA[c];
                ASSERT_EQ(map.variant(1, cy), static_cast<unsigned>(expected))
                    << "mode " << mode << " mask " << m << " row " << cy;
            }
}

TEST(Tiler, PlainKindsTakeTheirVariantByPositionAndLoneCellsTheNoneTile) {
    SmallMap map(8, 8);
    map.tile();
    // V: (3x + 17y) mod 96 of 9 -> 1, 18 -> 2, 22 -> 3, 26 -> 2, 43 -> 2.
    EXPECT_EQ(map.variant(3, 0), 1u);
    EXPECT_EQ(map.variant(6, 0), 2u);
    EXPECT_EQ(map.variant(3, 1), 2u);
    EXPECT_EQ(map.variant(1, 1), 0u);
    // A lone hill (mode 2) in the plain and a whole one.
    SmallMap lone(3, 3);
    lone.rules.nMode[1] = 2;
    lone.kind(1, 1, 1);
    lone.tile();
    EXPECT_EQ(lone.variant(1, 1), 25u); // (1, 1) takes table B
    SmallMap whole(3, 3);
    whole.rules.nMode[1] = 2;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) whole.kind(x, y, 1);
    whole.tile();
    EXPECT_EQ(whole.variant(1, 1), 12u);
    EXPECT_EQ(whole.variant(0, 0), 9u);
}

TEST(Tiler, TilesChosenByHandAndUntiledKindsStay) {
    SmallMap map(4, 1);
    map.rules.nMode[1] = 1;
    map.kind(0, 0, 1);
    cellVariant.set(map.at(0, 0), 26);
    cellVariant.set(map.at(1, 0), 8); // a plain kind's own picture beyond the pattern
    map.kind(2, 0, 11);
    cellVariant.set(map.at(2, 0), 5);
    map.road(2, 0);
    map.road(3, 0);
    map.kind(3, 0, 1);
    cellVariant.set(map.at(3, 0), 27);
    roadCellTile.set(map.at(3, 0), 13);
    EXPECT_FALSE(map.tile());
    EXPECT_EQ(map.variant(0, 0), 26u);
    EXPECT_EQ(map.variant(1, 0), 8u);
    EXPECT_EQ(map.variant(2, 0), 5u);
    EXPECT_EQ(map.roadTile(2, 0), 0u);
    EXPECT_EQ(map.roadTile(3, 0), 13u);
    for (const int kept : {7, 10, 15, 18, 23, 28, 29}) {
        roadCellTile.set(map.at(3, 0), kept);
        map.tile();
        EXPECT_EQ(map.roadTile(3, 0), static_cast<unsigned>(kept));
    }
}

TEST(Tiler, RoadsTakeTheirTileBridgesCrossWaterAndStraightRunsAlternate) {
    SmallMap map(5, 3);
    map.rules.nMode[1] = 1;
    for (int x = 0; x < 5; ++x) map.road(x, 1);
    map.kind(2, 1, 1); // a water cell in the middle of the run
    map.road(4, 0);    // a bend up at the east end
    EXPECT_TRUE(map.tile());
    EXPECT_EQ(map.roadTile(0, 1), 25u); // east only
    EXPECT_EQ(map.roadTile(1, 1), 30u); // both odd
    EXPECT_EQ(map.roadTile(2, 1), 28u); // the bridge
    EXPECT_EQ(map.roadTile(3, 1), 30u); // both odd again: a checkerboard
    EXPECT_EQ(map.roadTile(4, 1), 17u); // north and west
    EXPECT_EQ(map.roadTile(4, 0), 27u); // south only
    SmallMap column(1, 4);
    for (int y = 0; y < 4; ++y) column.road(0, y);
    column.kind(0, 2, 1);
    column.rules.nMode[1] = 1;
    column.tile();
    EXPECT_EQ(column.roadTile(0, 1), 2u);
    EXPECT_EQ(column.roadTile(0, 0), 27u);
    EXPECT_EQ(column.roadTile(0, 2), 29u);
    // Every set of orthogonal neighbours.
    const unsigned byArms[16] = {0, 26, 25, 16, 27, 2, 8, 6, 24, 17, 1, 3, 9, 5, 4, 0};
    for (int arms = 0; arms < 16; ++arms) {
        SmallMap plus(3, 3);
        plus.road(1, 1);
        for (int k = 0; k < 4; ++k)
            if (arms >> k & 1) plus.road(1 + kDx[2 * k], 1 + kDy[2 * k]);
        plus.road(0, 0); // diagonals count for nothing
        plus.tile();
        const unsigned t = byArms[arms];
        EXPECT_EQ(plus.roadTile(1, 1), t == 1 || t == 2 ? t + 29 : t) << arms; // (1, 1): both odd
    }
}

TEST(Tiler, DiagonalPatternsReplaceTheirStairSteps) {
    struct Cell {
        int dx, dy, from, to;
    };
    const std::vector<std::vector<Cell>> patterns = {
        {{0, 0, 30, 0}, {1, 0, 9, 1}, {1, 1, 16, 2}, {2, 1, 9, 3}, {2, 2, 16, 4}},
        {{0, 0, 17, 5}, {0, -1, 8, 6}, {1, -1, 17, 7}, {1, -2, 8, 8}, {2, -2, 1, 9}},
        {{0, 0, 1, 10}, {1, 0, 17, 11}, {1, -1, 8, 12}, {2, -1, 17, 13}, {2, -2, 8, 14}},
        {{0, 0, 9, 15}, {0, 1, 16, 16}, {1, 1, 9, 17}, {1, 2, 16, 18}, {2, 2, 30, 19}},
        {{0, 0, 31, 20}, {0, -1, 8, 21}, {1, -1, 1, 22}},
        {{0, 0, 1, 23}, {1, 0, 9, 24}, {1, 1, 2, 25}},
        {{0, 0, 2, 26}, {0, 1, 16, 27}, {1, 1, 30, 28}},
        {{0, 0, 30, 29}, {1, 0, 17, 30}, {1, -1, 31, 31}},
    };
    for (size_t p = 0; p < patterns.size(); ++p) {
        for (const bool diagonals : {true, false}) {
            SmallMap map(3, 5);
            map.rules.bDiagonalRoads = diagonals;
            for (const Cell& c : patterns[p]) {
                map.road(c.dx, 2 + c.dy);
                roadCellTile.set(map.at(c.dx, 2 + c.dy), c.from);
                roadCellBridge.set(map.at(c.dx, 2 + c.dy), 1);
            }
            placeDiagonalRoadCells(map.grid(), map.rules);
            for (const Cell& c : patterns[p]) {
                const MapCell& cell = map.at(c.dx, 2 + c.dy);
                EXPECT_EQ(roadCellTileSet(cell), diagonals ? 1u : 0u) << p;
                EXPECT_EQ(roadCellTile(cell), static_cast<unsigned>(diagonals ? c.to : c.from)) << p;
                EXPECT_EQ(roadCellBridge(cell), 1u);
            }
            // Tiled again, a diagonal piece stays.
            map.tile();
            EXPECT_EQ(map.roadTile(patterns[p][0].dx, 2 + patterns[p][0].dy),
                      static_cast<unsigned>(diagonals ? patterns[p][0].to : map.roadTile(0, 2)));
        }
    }
}

TerrainRec record(const char* variant, const char* alias1, const char* alias2) {
    TerrainRec r{};
    std::strncpy(r.szVariant, variant, 8);
    std::strncpy(r.szAlias1, alias1, 8);
    std::strncpy(r.szAlias2, alias2, 8);
    return r;
}

TEST(Tiler, RulesComeFromTheSetsClassesNamesAndDiagonalSheet) {
    TerrainFileRec file{};
    file.nClass[0] = 1;
    file.nClass[1] = 1;
    file.nClass[2] = 3;
    const TerrainRec records[4] = {record("", "WATER", ""), record("", "", "water"),
                                   record("WATER", "HILLS", ""), record("", "", "")};
    TileRules rules = tileRulesOf(file, records, 4);
    EXPECT_EQ(rules.nMode[0], 1u);
    EXPECT_EQ(rules.nMode[2], 3u);
    // Kind 0 names WATER second: kinds whose names hold it are its family, in any case.
    EXPECT_EQ(rules.nFamily[0], 1u | 2u | 4u);
    EXPECT_EQ(rules.nFamily[1], 1u | 2u | 4u);
    EXPECT_EQ(rules.nFamily[2], 4u); // its own HILLS is nobody's name
    EXPECT_EQ(rules.nFamily[3], 8u); // empty names match none
    EXPECT_FALSE(rules.bDiagonalRoads);
    std::strcpy(file.szExtra[1], "DIAGROAD");
    EXPECT_TRUE(tileRulesOf(file, records, 4).bDiagonalRoads);
}

TEST(Tiler, TheGameMapStaysAsItWasWithoutTheScenariosTerrainFiles) {
    TempGameFolder folder;
    gMapHeader = MapHeaderRec{4, 4, 4, 2, 16, 100, 125, {0, 0}};
    std::memset(gMapCell, 0, sizeof(MapCell) * 16);
    cellVariant.set(gMapCell[5], 9);
    EXPECT_FALSE(autoTileTerrain(0, 0, 4, 4));
    placeDiagonalRoads();
    EXPECT_EQ(cellVariant(gMapCell[5]), 9u);
}

} // namespace
