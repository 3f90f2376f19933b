#pragma once
// The path-finder: the cheapest route of a stack from a start cell to a goal (findPath) and the cost
// of every cell reachable within a budget (findReachable), on the terrain grids and one distance
// field per side. Armies play no part in a search; terrain, roads, cities, city owners and (for a
// person's side on the hidden map) exploration do.
//
// A side's field holds 0 for an unvisited cell, -d for a cell reached at cost d and still open, +d
// once closed; the start has cost 10, so every stored cost is the path cost + 10. Square sweeps of
// growing radius expand the open cells until the goal was expanded and 8 sweeps more have run.

#include <cstddef>
#include <cstdint>

inline constexpr int kPathSteps = 200;     // direction bytes of a found path
inline constexpr int kMaxPathLength = 198; // longer paths are not found
inline constexpr uint8_t kPathEnd = 255;
inline constexpr int16_t kPathStartCost = 10;
inline constexpr uint16_t kPathCostLimit = 10000;
inline constexpr uint16_t kPathModeGround = 1;
inline constexpr uint16_t kPathModeFlying = 2;

#pragma pack(push, 1)
struct PathRec {
    int16_t nStartX;
    int16_t nStartY;
    int16_t nGoalX; // both goal fields -1 for findReachable
    int16_t nGoalY;
    uint16_t nCostLimit;
    uint16_t wSkills;            // terrain skill bits (bit 0 class-3, bit 1 class-2 terrain)
    uint16_t nMode;              // 1 ground, 2 flying
    uint8_t bySteps[kPathSteps]; // directions from the start, 255 after the last
    uint16_t wSpare[7];
};
#pragma pack(pop)
static_assert(sizeof(PathRec) == 228);
static_assert(offsetof(PathRec, nCostLimit) == 8);
static_assert(offsetof(PathRec, bySteps) == 14);

extern PathRec gPathRec[8];

// 1 when a path was found (its steps in the side's PathRec), else 0 with the steps all 255. A goal
// in a foreign city is entered: the path ends inside the attack target.
int16_t findPath(int16_t side, int16_t startX, int16_t startY, int16_t goalX, int16_t goalY,
                 uint16_t skillBits, uint16_t mode);
// Fills the side's field with every cell reachable at a cost of at most budget (no embarking
// penalty); its field is never continued by a later search. Returns 0.
int16_t findReachable(int16_t side, int16_t startX, int16_t startY, uint32_t budget, uint16_t skillBits,
                      uint16_t mode);

// The side's 200 direction bytes (null for a side outside 0-7).
const uint8_t* getPathSteps(int16_t side);
// |field value| of the cell: path cost + 10; 0 when unreached or when the side has no field yet.
uint16_t getPathDistance(int16_t side, int16_t x, int16_t y);

void setPathAllTerrain(bool on); // a change forgets every grid and field
void setPathIgnoreHiddenMap(bool on);
bool pathAllTerrain();
// The grids are rebuilt at the next search and no field is continued: at every turn start, after a
// load, when a battle or a razing changes a city, when the all-terrain switch changes.
void resetPathCaches();
// Fields are not continued after exploration changed (the hidden-map rule reads it).
void forgetPathSearches();
