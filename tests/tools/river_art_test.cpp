// The river sheet against its neighbours: wherever two tiles can lie side by side, the banks of one
// run on in the other, and an edge without a channel or the sea's corner water stays dry.
#include <gtest/gtest.h>

#include <filesystem>

#include "tools/data/art_terrain.h"
#include "world/terrain_tiles.h"

using namespace dv3data;

namespace {

TerrainSource record(const char* file, TerrainArt art, Rgb8 colour, uint16_t cls) {
    TerrainSource t;
    t.sFile = file;
    t.nArt = art;
    t.colour = colour;
    t.rec.nClass = cls;
    return t;
}

class RiverSheet : public testing::Test {
protected:
    RiverSheet() {
        all.terrains = {record("MEADOW", ART_LAND, {86, 142, 62}, TERRAIN_LAND),
                        record("SEA", ART_SEA, {40, 86, 168}, TERRAIN_WATER),
                        record("RIVER", ART_RIVER, {40, 86, 168}, TERRAIN_WATER)};
    }
    Canvas sheetOf(const char* file) {
        const TerrainSource& t = *all.find(file);
        return drawTerrainSheet(palette, t, looksOf(all, t));
    }
    // Whether a pixel of a tile (frame 0) shows water or foam rather than the meadow (or the sea's
    // transparent shore, which the map view fills with land).
    bool wet(const Canvas& sheet, int tile, int u, int v) const {
        const uint8_t index =
            sheet.at((tile % kSheetColumns) * kTileSize + u, (tile / kSheetColumns) * kTileSize + v);
        const platform::Rgb c = palette.table()[index];
        return index != kArtTransparent && c.b > c.g;
    }
    bool wetAtEdge(const Canvas& sheet, int tile, int edge, int i) const {
        return wet(sheet, tile,
                   edge == 1   ? kTileSize - 1
                   : edge == 3 ? 0
                               : i,
                   edge == 2   ? kTileSize - 1
                   : edge == 0 ? 0
                               : i);
    }
    // The pixels along an edge of one tile that are wet where the other tile's are dry, or the other
    // way round: the dithered bands at the banks let a few differ.
    int seam(const Canvas& a, int tileA, int edge, const Canvas& b, int tileB) const {
        int differ = 0;
        for (int i = 0; i < kTileSize; ++i)
            differ += wetAtEdge(a, tileA, edge, i) != wetAtEdge(b, tileB, (edge + 2) % 4, i);
        return differ;
    }
    // The first and last wet pixel along an edge of a tile (0 N, 1 E, 2 S, 3 W), or {-1, -1}.
    std::pair<int, int> wetSpan(const Canvas& sheet, int tile, int edge) const {
        std::pair<int, int> span{-1, -1};
        for (int i = 0; i < kTileSize; ++i) {
            if (!wetAtEdge(sheet, tile, edge, i)) continue;
            if (span.first < 0) span.first = i;
            span.second = i;
        }
        return span;
    }

    TerrainSources all;
    const ArtPalette palette{std::filesystem::path("no-game-folder")};
};

constexpr uint8_t kArmOf[4] = {1, 2, 4, 8}; // N, E, S, W

TEST_F(RiverSheet, ChannelsRunOnAcrossEveryEdgeTheyShare) {
    const Canvas river = sheetOf("RIVER");
    for (int edge = 0; edge < 2; ++edge) // a tile's N (E) edge against a southern (western) neighbour
        for (int a = 0; a < kRiverTiles; ++a) {
            if (!(riverShape(a).nArms & kArmOf[edge])) continue;
            const auto mine = wetSpan(river, a, edge);
            ASSERT_GE(mine.first, 0) << a;
            EXPECT_LT(mine.second - mine.first, 34) << "a channel, not a flood: tile " << a;
            for (int b = 0; b < kRiverTiles; ++b) {
                if (!(riverShape(b).nArms & kArmOf[edge + 2])) continue;
                EXPECT_LE(seam(river, a, edge, river, b), 4) << a << " against " << b;
            }
        }
}

TEST_F(RiverSheet, EdgesWithoutAChannelStayDryAndMouthsMeetTheSeasCornerWater) {
    const Canvas river = sheetOf("RIVER");
    for (int tile = 0; tile < kRiverTiles; ++tile)
        for (int edge = 0; edge < 4; ++edge) {
            const RiverShape s = riverShape(tile);
            if (!(s.nArms & kArmOf[edge]) && !(s.nCorners & kEdgeCorners[edge])) {
                EXPECT_EQ(wetSpan(river, tile, edge).first, -1) << tile << " edge " << edge;
            }
        }
    // The mouth with its channel running east and the sea on its west: its north edge against the
    // sea tile above it, whose only complete corner is the south-west one, and its west edge against
    // open water.
    const Canvas sea = sheetOf("SEA");
    const int mouth = riverTile(1 | 4 | 16 | 32 | 64 | 128, 2, 0, 0);
    ASSERT_EQ(riverShape(mouth).nCorners, CORNER_NW | CORNER_SW);
    EXPECT_LE(seam(river, mouth, 0, sea, cornerTile(8 | 16 | 32 | 64 | 128, false)), 2);
    EXPECT_EQ(seam(river, mouth, 3, sea, cornerTile(0xFF, false)), 0);
}

} // namespace
