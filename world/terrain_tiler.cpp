/*
 * Chooses terrain, forest and road tiles by turning each cell's eight neighbours into a bit mask
 * and looking that mask up. The masks read kinds, overlays and road features, not the tile numbers
 * being written, so the order in which tileCells visits cells does not matter.
 * placeDiagonalRoadCells does match on road tile numbers, so it has to run after tileCells has set
 * them. autoTileTerrain and placeDiagonalRoads do the same work on the game's map, building the
 * rules from the scenario's files on each call.
 */
#include "world/terrain_tiler.h"

#include <algorithm>
#include <strings.h>

#include "world/file_folders.h"
#include "world/file_record_io.h"
#include "world/terrain_files.h"
#include "world/terrain_tiles.h"

namespace {

// The index is also the bit number in a neighbour mask, clockwise from north with y growing
// downwards; even indexes are the orthogonal neighbours.
constexpr int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

constexpr int kLaneTiles[2] = {kLaneNorthSouth, kLaneEastWest};

// Two names of 9 characters alike, ignoring case; an empty name matches none.
bool sameName(const char* a, const char* b) {
    return a[0] != '\0' && strncasecmp(a, b, 9) == 0;
}

// Builds the mask for any test of likeness. Cells off the map take offMapAlike without a call to
// `alike`, because TileGrid::at does not check its bounds. If only N and E are alike the result is
// 1 + 4 = 5.
template <class Alike>
uint8_t maskOf(const TileGrid& grid, int x, int y, bool offMapAlike, Alike alike) {
    uint8_t m = 0;
    for (int d = 0; d < 8; ++d) {
        const int nx = x + kDx[d], ny = y + kDy[d];
        const bool in = grid.contains(nx, ny);
        if (in ? alike(grid.at(nx, ny)) : offMapAlike) m |= static_cast<uint8_t>(1u << d);
    }
    return m;
}

bool isRoad(const MapCell& c) {
    return cellFeature(c) == FEATURE_ROAD;
}

// The four orthogonal bits of a neighbour mask as 1 N, 2 E, 4 S, 8 W.
uint8_t orthogonal(uint8_t m) {
    // Bits 0, 2, 4 and 6 move down to 0-3: N and S, mask 17, become 1 + 4 = 5.
    return static_cast<uint8_t>((m & 1) | (m >> 1 & 2) | (m >> 2 & 4) | (m >> 3 & 8));
}

// Tiles are numbered eight to a row: column 2 of row 3 is tile 26. tileCells splits the number
// again with & 7 and >> 3.
int overlayTile(const MapCell& c) {
    return cellOverlayColumn(c) | cellOverlayRow(c) << 3;
}

// The look decides first; only kinds without a special look reach the mode rules at the end.
// `kind` indexes the rule tables unchecked, so the caller must keep it below kTiledKinds.
int terrainTile(const TileGrid& grid, const TileRules& rules, int x, int y, int kind, int variant) {
    const uint16_t mode = rules.nMode[kind];
    switch (rules.nLook[kind]) {
    case LOOK_SCATTER:
        return scatterTile(x, y);
    case LOOK_EDGES:
        return landTile(terrainFamilyMask(grid, rules, x, y, kind), x, y);
    case LOOK_RIVER: {
        // The river's arms follow cells of exactly its own kind, while the family mask supplies
        // the water corners. Off the map counts as alike, so a river at the border runs on out of
        // the map.
        const uint8_t own = maskOf(
            grid, x, y, true, [&](const MapCell& n) { return static_cast<int>(cellTerrain(n)) == kind; });
        return std::max(riverTile(terrainFamilyMask(grid, rules, x, y, kind), orthogonal(own), x, y), 0);
    }
    case LOOK_CHANNELS: {
        const uint8_t family = terrainFamilyMask(grid, rules, x, y, kind);
        // The lane is tried first: a one-cell channel has no complete corner, so the corner tables
        // would draw it as if no water adjoined.
        if (channelTile(family) >= 0) return channelTile(family);
        return cornerTile(family, cornerTableB(x, y));
    }
    default:
        break;
    }
    // Plain ground keeps a variant of 8 or more and has a lower one chosen again by position: 12
    // stays, 3 may change.
    if (mode == 0) return variant >= 8 ? variant : plainTile(x, y);
    if (mode > 6 || variant == kLaneNorthSouth || variant == kLaneEastWest) return variant;
    return cornerTile(terrainFamilyMask(grid, rules, x, y, kind), cornerTableB(x, y));
}

// Road tiles the plain road choice leaves as they are (diagonal pieces and bridges).
bool keepsRoadTile(int tile) {
    return tile == 7 || (tile >= 10 && tile <= 15) || (tile >= 18 && tile <= 23) || tile == kBridgeEastWest ||
           tile == kBridgeNorthSouth;
}

int roadTileAt(const TileGrid& grid, const TileRules& rules, int x, int y, int kind) {
    int tile = roadTile(orthogonal(roadNeighbourMask(grid, x, y)));
    // Water is handled before the alternation below, so that a straight road over it becomes a
    // bridge and not the second straight picture.
    if (rules.nMode[kind] == 1 && (tile == 1 || tile == 2))
        tile = tile == 1 ? kBridgeEastWest : kBridgeNorthSouth;
    // Straight roads alternate between two pictures like a chessboard: at (3,5) the sum is even,
    // so tile 1 becomes 30 and tile 2 becomes 31.
    if ((x + y) % 2 == 0 && (tile == 1 || tile == 2)) tile += 29;
    return tile;
}

int forestTileAt(const TileGrid& grid, const TileRules& rules, int x, int y, const MapCell& c) {
    const uint8_t forest = forestKindMask(grid, x, y, cellOverlay(c));
    // A lane needs wood at all four corners and a road running straight through; a bend, a
    // junction or a cell at the wood's edge takes the ordinary corner tile. tileCells never
    // re-chooses a forest tile that is already a lane.
    if (rules.bForestLanes && isRoad(c) && completeCorners(forest) == 15) {
        const uint8_t arms = orthogonal(roadNeighbourMask(grid, x, y));
        if (arms == (1 | 4) || arms == (2 | 8)) return kLaneTiles[arms == (2 | 8)];
    }
    return cornerTile(forest, cornerTableB(x, y));
}

// One diagonal pattern: cells (dx, dy) whose plain road tile is `from` or `alt` become `to`.
struct DiagonalCell {
    int8_t dx, dy;
    int8_t from, alt;
    int8_t to;
};
struct DiagonalPattern {
    int nCells;
    DiagonalCell cells[5];
};
// Offsets are relative to the cell being tested. Straight pieces list both alternating pictures (1
// and 30, 2 and 31), while bends repeat one number. The first pattern enters from the west, turns
// south at (1,0), east at (1,1), south at (2,1) and east at (2,2).
constexpr DiagonalPattern kDiagonals[8] = {
    {5, {{0, 0, 1, 30, 0}, {1, 0, 9, 9, 1}, {1, 1, 16, 16, 2}, {2, 1, 9, 9, 3}, {2, 2, 16, 16, 4}}},
    {5, {{0, 0, 17, 17, 5}, {0, -1, 8, 8, 6}, {1, -1, 17, 17, 7}, {1, -2, 8, 8, 8}, {2, -2, 1, 30, 9}}},
    {5, {{0, 0, 1, 30, 10}, {1, 0, 17, 17, 11}, {1, -1, 8, 8, 12}, {2, -1, 17, 17, 13}, {2, -2, 8, 8, 14}}},
    {5, {{0, 0, 9, 9, 15}, {0, 1, 16, 16, 16}, {1, 1, 9, 9, 17}, {1, 2, 16, 16, 18}, {2, 2, 1, 30, 19}}},
    {3, {{0, 0, 2, 31, 20}, {0, -1, 8, 8, 21}, {1, -1, 1, 30, 22}}},
    {3, {{0, 0, 1, 30, 23}, {1, 0, 9, 9, 24}, {1, 1, 2, 31, 25}}},
    {3, {{0, 0, 2, 31, 26}, {0, 1, 16, 16, 27}, {1, 1, 1, 30, 28}}},
    {3, {{0, 0, 1, 30, 29}, {1, 0, 17, 17, 30}, {1, -1, 2, 31, 31}}},
};

// Every cell is checked before any is changed, so a partial match leaves the road alone. Requiring
// tile set 0 keeps cells already made diagonal out of a second pattern.
bool diagonalMatches(const TileGrid& grid, const DiagonalPattern& p, int x, int y) {
    for (int k = 0; k < p.nCells; ++k) {
        const DiagonalCell& d = p.cells[k];
        if (!grid.contains(x + d.dx, y + d.dy)) return false;
        const MapCell& c = grid.at(x + d.dx, y + d.dy);
        const int tile = static_cast<int>(roadCellTile(c));
        if (!isRoad(c) || roadCellTileSet(c) != 0 || (tile != d.from && tile != d.alt)) return false;
    }
    return true;
}

TileGrid gameGrid() {
    return {gMapCell, std::clamp<int>(gMapHeader.nWidth, 0, kMapMaxWidth),
            std::clamp<int>(gMapHeader.nHeight, 0, kMapMaxHeight), gMapHeader.nShift};
}

// The game map's rules from the scenario's files; false when either is missing or the header
// does not fit the cell table.
bool gameRules(TileRules& rules) {
    TerrainFileRec file{};
    // The shift is checked before it is used, and the rows it spaces out must fit the cell table:
    // 100 rows with a shift of 7 need 12800 cells.
    if (gMapHeader.nShift < 0 || gMapHeader.nShift > 7 ||
        (static_cast<long>(gMapHeader.nHeight) << gMapHeader.nShift) > kMapMaxCells)
        return false;
    // loadTerrainSet refills gTerrainSet as a side effect but binds no pictures. TERRAIN.DAT is
    // read again here because tileRulesOf takes the file record itself.
    if (!loadTerrainSet(false) || !readWholeRecord("TERRAIN.DAT", FILE_KIND_SCENARIO, file)) return false;
    rules = tileRulesOf(file, gTerrainSet.Terrain, gTerrainSet.nTerrain);
    return true;
}

} // namespace

// nLook and bForestLanes keep their defaults, so a caller wanting the other looks sets them
// afterwards. Records past kTiledKinds are ignored.
TileRules tileRulesOf(const TerrainFileRec& file, const TerrainRec* records, int count) {
    TileRules rules;
    const int kinds = std::clamp(count, 0, kTiledKinds);
    for (int t = 0; t < kinds; ++t) {
        rules.nMode[t] = file.nClass[t];
        for (int n = 0; n < kinds; ++n) {
            const TerrainRec& a = records[t];
            const TerrainRec& b = records[n];
            bool alike = t == n;
            // The relation is one-way: only the aliases of t are compared with the names of n. If
            // t has n's variant as an alias, n joins t's family, but t joins n's only if an alias
            // of n matches too.
            for (const char* mine : {a.szAlias1, a.szAlias2})
                for (const char* theirs : {b.szVariant, b.szAlias1, b.szAlias2})
                    alike = alike || sameName(mine, theirs);
            if (alike) rules.nFamily[t] |= static_cast<uint16_t>(1u << n);
        }
    }
    rules.bDiagonalRoads = file.szExtra[1][0] != '\0';
    return rules;
}

uint8_t terrainFamilyMask(const TileGrid& grid, const TileRules& rules, int x, int y, int kind) {
    return maskOf(grid, x, y, true, [&](const MapCell& n) {
        const unsigned other = cellTerrain(n);
        // Both kinds are range-checked first; an untiled neighbour on the map counts as foreign
        // ground.
        return kind >= 0 && kind < kTiledKinds && other < kTiledKinds &&
               (rules.nFamily[kind] >> other & 1) != 0;
    });
}

// Another kind of wood does not count, so two woods that touch each show an edge.
uint8_t forestKindMask(const TileGrid& grid, int x, int y, int kind) {
    return maskOf(grid, x, y, true, [&](const MapCell& n) {
        return cellHasOverlay(n) != 0 && static_cast<int>(cellOverlay(n)) == kind;
    });
}

uint8_t roadNeighbourMask(const TileGrid& grid, int x, int y) {
    return maskOf(grid, x, y, false, isRoad);
}

bool tileCells(const TileGrid& grid, const TileRules& rules, int x0, int y0, int w, int h) {
    // The far edges are clipped here and the near ones in the loops, so a rectangle partly or
    // wholly off the grid is fine.
    const int xEnd = std::min(grid.nWidth, x0 + w), yEnd = std::min(grid.nHeight, y0 + h);
    bool changed = false;
    for (int y = std::max(y0, 0); y < yEnd; ++y)
        for (int x = std::max(x0, 0); x < xEnd; ++x) {
            MapCell& c = grid.at(x, y);
            const int kind = static_cast<int>(cellTerrain(c));
            // Skips the whole cell: on an untiled kind the forest and road tiles stay as they are
            // too.
            if (kind >= kTiledKinds) continue;
            const int variant = static_cast<int>(cellVariant(c));
            const int tile = terrainTile(grid, rules, x, y, kind, variant);
            changed = changed || tile != variant;
            cellVariant.set(c, static_cast<unsigned>(tile));
            if (cellHasOverlay(c) && overlayTile(c) != kLaneNorthSouth && overlayTile(c) != kLaneEastWest) {
                const int forest = forestTileAt(grid, rules, x, y, c);
                changed = changed || forest != overlayTile(c);
                cellOverlayColumn.set(c, static_cast<unsigned>(forest & 7));
                cellOverlayRow.set(c, static_cast<unsigned>(forest >> 3));
            }
            // A diagonal piece (tile set 1) is no plain tile to choose again.
            if (isRoad(c) && roadCellTileSet(c) == 0 && !keepsRoadTile(static_cast<int>(roadCellTile(c)))) {
                const int road = roadTileAt(grid, rules, x, y, kind);
                changed = changed || road != static_cast<int>(roadCellTile(c));
                roadCellTile.set(c, static_cast<unsigned>(road));
            }
        }
    return changed;
}

void placeDiagonalRoadCells(const TileGrid& grid, const TileRules& rules) {
    if (!rules.bDiagonalRoads) return;
    for (int y = 0; y < grid.nHeight; ++y)
        for (int x = 0; x < grid.nWidth; ++x)
            for (const DiagonalPattern& p : kDiagonals) {
                // A match is rewritten at once, so where two patterns overlap the one whose start
                // cell comes first, row by row, takes the shared cells.
                if (!diagonalMatches(grid, p, x, y)) continue;
                for (int k = 0; k < p.nCells; ++k) {
                    MapCell& c = grid.at(x + p.cells[k].dx, y + p.cells[k].dy);
                    roadCellTileSet.set(c, 1);
                    roadCellTile.set(c, static_cast<unsigned>(p.cells[k].to));
                }
            }
}

// False also when the rules loaded but no tile changed.
bool autoTileTerrain(int x0, int y0, int w, int h) {
    TileRules rules;
    return gameRules(rules) && tileCells(gameGrid(), rules, x0, y0, w, h);
}

void placeDiagonalRoads() {
    TileRules rules;
    if (gameRules(rules)) placeDiagonalRoadCells(gameGrid(), rules);
}
