#pragma once
// The path-finder's four per-cell grids, derived from the map and the terrain set once per turn (or
// per map change) so that a search reads only precomputed bytes. Indexed [x][y], 160 cells per x,
// whatever the map's size; cells outside the map stay 0 and are never entered.

#include <cstdint>

#include "world/map_records.h"

// gMoveCostGrid
inline constexpr uint8_t kGridCostMask = 0x0F; // move cost of entering the cell
inline constexpr uint8_t kGridCity = 0x10;     // a standing city's cell
inline constexpr uint8_t kGridRoad = 0x20;
inline constexpr uint8_t kGridClassSecond = 0x40; // class-3 terrain
inline constexpr uint8_t kGridClassFirst = 0x80;  // class-2 terrain
// gMediumGrid (a shore cell has both)
inline constexpr uint8_t kMediumWater = 0x80;
inline constexpr uint8_t kMediumLand = 0x40;
inline constexpr uint8_t kMediumBits = kMediumWater | kMediumLand;

extern uint8_t gMoveCostGrid[kMapMaxWidth][kMapMaxHeight];
extern uint8_t gMediumGrid[kMapMaxWidth][kMapMaxHeight];
extern uint8_t gWalkMask[kMapMaxWidth][kMapMaxHeight]; // bit d: a ground stack may step in direction d
extern uint8_t gFlyMask[kMapMaxWidth][kMapMaxHeight];  // bit d: a flying stack may

// Directions 0-7 clockwise from north.
inline constexpr int kDirDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
inline constexpr int kDirDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

// Rebuilds all four grids from gMapCell and gTerrainSet. allTerrain opens class-5 terrain to every
// stack and class-4 terrain to ground stacks off roads (the road layer of the map generator).
void buildTerrainGrids(bool allTerrain);
// Builds the grids when they were invalidated since the last build, with the all-terrain switch.
// Every reader of the grids calls it first, so machines that searched and machines that did not
// read the same bytes.
void ensureTerrainGrids();
void invalidateTerrainGrids();
void setGridAllTerrain(bool on);
bool gridAllTerrain();

// The cell's medium byte has both the water and the land bit.
bool isShoreCell(int16_t x, int16_t y);
// Copies the two grid bytes of a cell; a null pointer is skipped, a cell off the grids gives 0.
void getTerrainGridBytes(int16_t x, int16_t y, uint8_t* medium, uint8_t* cost);

// Movement points of a step onto the cell of cost byte `cost`: flying 1 on a road or city, else 2;
// ground the cell's cost, lowered to 2 for a stack with the skill for the cell's terrain class.
int gridStepCost(uint8_t cost, bool flying, uint16_t skills);

// 255 when equal, else the direction from (x0, y0) towards (x1, y1).
uint8_t directionTowards(int16_t x0, int16_t y0, int16_t x1, int16_t y1);
// Moves the cell one step; false, with both unchanged, for a null pointer or a step off the map.
bool stepInDirection(int16_t* x, int16_t* y, uint8_t dir);
