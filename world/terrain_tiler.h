#pragma once
// The tiler: the one place that chooses, from a cell's neighbours, which tile its terrain, forest
// and road show, turns roads over water into bridges and stair-step roads into diagonal ones. The
// random scenario writer runs it over the game's map; the data compiler over each authored map.
// No dice: where several pictures fit, a fixed pattern of the position chooses.

#include <cstdint>

#include "world/map_records.h"
#include "world/scenario_file_records.h"

// A map to tile: cell (x, y) is entry (y << nShift) + x.
struct TileGrid {
    MapCell* pCells = nullptr;
    int nWidth = 0;
    int nHeight = 0;
    int nShift = 0;
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < nWidth && y < nHeight; }
    MapCell& at(int x, int y) const { return pCells[(static_cast<long>(y) << nShift) + x]; }
};

// How a kind's tile is chosen beyond its mode's tables. The game's own sets use the tables alone;
// the authored maps' art adds plain ground scattered over eight pictures, land kinds with edge
// tiles where they meet other ground, rivers one cell wide and one-cell sea channels.
enum TileLook : uint8_t {
    LOOK_TABLES = 0,
    LOOK_SCATTER,  // plain ground: tiles 0-7 by a hash of the position
    LOOK_EDGES,    // land with edges: `landTile` of the family mask
    LOOK_RIVER,    // `riverTile`; a shape the sheet lacks keeps tile 0
    LOOK_CHANNELS, // water: the corner tables, a one-cell channel its lane
};

inline constexpr int kTiledKinds = 11; // kinds 11 and above are left alone

struct TileRules {
    uint16_t nMode[kTiledKinds] = {};   // 0 plain variants, 1 water (bridges), 2-6 corner tables
    uint16_t nFamily[kTiledKinds] = {}; // bit n: kind n counts as this kind's family
    uint8_t nLook[kTiledKinds] = {};    // TileLook
    bool bForestLanes = false;          // a straight road through a wood's inside keeps a lane
    bool bDiagonalRoads = false;        // the set has the diagonal road sheet
};

// The rules of a terrain set: modes from TERRAIN.DAT's classes, families from the three names of
// each kind's record (kind n is in kind t's family when one of n's names is t's second or third).
TileRules tileRulesOf(const TerrainFileRec& file, const TerrainRec* records, int count);

// Neighbour masks, bit 0 N, 1 NE, 2 E, 3 SE, 4 S, 5 SW, 6 W, 7 NW. Off the map counts as alike for
// the family and the forest, never for roads.
uint8_t terrainFamilyMask(const TileGrid& grid, const TileRules& rules, int x, int y, int kind);
uint8_t forestKindMask(const TileGrid& grid, int x, int y, int kind);
uint8_t roadNeighbourMask(const TileGrid& grid, int x, int y);

// Chooses the tiles of the rectangle (clipped to the grid); true when any tile changed.
bool tileCells(const TileGrid& grid, const TileRules& rules, int x0, int y0, int w, int h);
// Replaces runs of plain road tiles by diagonal ones (road tile set 1) where the set has them.
void placeDiagonalRoadCells(const TileGrid& grid, const TileRules& rules);

// The same over the game's map with the scenario's TERRAIN.DAT and terrain set; either missing:
// nothing changes (false).
bool autoTileTerrain(int x0, int y0, int w, int h);
void placeDiagonalRoads();
