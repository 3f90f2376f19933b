/*
 * Turns the map and the terrain set into per-cell bytes in two passes: first the cost and medium
 * bytes of the whole map, then the step masks, which read the neighbours' bytes and so need the
 * first pass finished. ensureTerrainGrids builds on first use and again after
 * invalidateTerrainGrids has cleared the built flag. setGridAllTerrain only stores the switch, so
 * grids already built keep the old setting until they are invalidated. The other functions price a
 * step and work with the eight directions.
 */
#include "rules/path_grids.h"

#include <algorithm>
#include <cstring>

uint8_t gMoveCostGrid[kMapMaxWidth][kMapMaxHeight];
uint8_t gMediumGrid[kMapMaxWidth][kMapMaxHeight];
uint8_t gWalkMask[kMapMaxWidth][kMapMaxHeight];
uint8_t gFlyMask[kMapMaxWidth][kMapMaxHeight];

namespace {

bool gBuilt = false;
bool gAllTerrain = false;

struct CellTerrain {
    int cost;
    int cls; // as the terrain record gives it
};

CellTerrain terrainOf(const MapCell& cell) {
    const unsigned index = cellTerrain(cell);
    // The map reader refuses cells past the terrain set; a record past the table is closed terrain.
    if (index >= unsigned(kMaxTerrains)) return {7, TERRAIN_COST_SEVEN};
    const TerrainRec& t = gTerrainSet.Terrain[index];
    return {t.nMoveCost, t.nClass};
}

bool onGrid(int x, int y) {
    return x >= 0 && y >= 0 && x < kMapMaxWidth && y < kMapMaxHeight;
}

void buildCellBytes(int x, int y, const MapCell& cell) {
    CellTerrain t = terrainOf(cell);
    int cost = t.cost;
    int cls = t.cls;
    if (cellHasOverlay(cell)) {
        cost += 1;
        // With both flags set, overlaid land ends as TERRAIN_MOVE_SECOND: the first test makes it
        // TERRAIN_MOVE_FIRST, which the second test accepts.
        if (gTerrainSet.bWoodsFirst && (cls == TERRAIN_LAND || cls == TERRAIN_MOVE_SECOND))
            cls = TERRAIN_MOVE_FIRST;
        if (gTerrainSet.bWoodsSecond && (cls == TERRAIN_LAND || cls == TERRAIN_MOVE_FIRST))
            cls = TERRAIN_MOVE_SECOND;
    }
    const unsigned feature = cellFeature(cell);
    const bool road = feature == FEATURE_ROAD;
    const bool city = feature == FEATURE_CITY && !cityCellRazed(cell);
    // Replaces the terrain's cost and the overlay's extra point alike: cost 3 under an overlay is
    // 4, but 1 once a road crosses it.
    if (road || city) cost = 1;

    // The cost has to fit the low four bits, because the bits above them carry the road, city and
    // class flags.
    uint8_t bits = static_cast<uint8_t>(std::clamp(cost, 0, int(kGridCostMask)));
    if (road) bits |= kGridRoad;
    if (cls == TERRAIN_MOVE_FIRST) bits |= kGridClassFirst;
    if (cls == TERRAIN_MOVE_SECOND) bits |= kGridClassSecond;
    if (city) bits |= kGridCity;
    gMoveCostGrid[x][y] = bits;

    uint8_t medium = 0;
    if (cls == TERRAIN_WATER) medium |= kMediumWater;
    // A road over water adds the land bit to the water bit, so the cell shares a medium with land
    // and water neighbours alike.
    if (cls != TERRAIN_WATER || road) medium |= kMediumLand;
    if (cellPort(cell)) medium |= kMediumBits;
    gMediumGrid[x][y] = medium;
}

void buildCellMasks(int x, int y, bool allTerrain) {
    uint8_t walk = 0;
    uint8_t fly = 0;
    for (int d = 0; d < 8; ++d) {
        const int nx = x + kDirDx[d];
        const int ny = y + kDirDy[d];
        const MapCell* n = mapCellAt(nx, ny);
        if (!n) continue;
        // Closure goes by the terrain record's own class, not by the class an overlay gave the
        // cell in buildCellBytes.
        const int cls = terrainOf(*n).cls;
        if (cls == TERRAIN_COST_SEVEN && !allTerrain) continue;
        fly = static_cast<uint8_t>(fly | (1u << d));
        const bool closedToGround =
            cls == TERRAIN_COST_ZERO && !(gMoveCostGrid[nx][ny] & (kGridRoad | kGridCity)) && !allTerrain;
        // A ground step needs a medium common to both cells, so a stack gets from pure land to
        // pure water only through a cell with both bits, such as a port.
        const uint8_t shared = gMediumGrid[x][y] & gMediumGrid[nx][ny];
        if (!closedToGround && shared) walk = static_cast<uint8_t>(walk | (1u << d));
    }
    gWalkMask[x][y] = walk;
    gFlyMask[x][y] = fly;
}

} // namespace

void buildTerrainGrids(bool allTerrain) {
    // Clearing first keeps the bytes of an earlier, larger map from surviving outside the present
    // one.
    std::memset(gMoveCostGrid, 0, sizeof gMoveCostGrid);
    std::memset(gMediumGrid, 0, sizeof gMediumGrid);
    std::memset(gWalkMask, 0, sizeof gWalkMask);
    std::memset(gFlyMask, 0, sizeof gFlyMask);
    const int width = std::min<int>(gMapHeader.nWidth, kMapMaxWidth);
    const int height = std::min<int>(gMapHeader.nHeight, kMapMaxHeight);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            if (const MapCell* cell = mapCellAt(x, y)) buildCellBytes(x, y, *cell);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            if (mapCellAt(x, y)) buildCellMasks(x, y, allTerrain);
}

void ensureTerrainGrids() {
    if (gBuilt) return;
    buildTerrainGrids(gAllTerrain);
    gBuilt = true;
}

void invalidateTerrainGrids() {
    gBuilt = false;
}

void setGridAllTerrain(bool on) {
    gAllTerrain = on;
}

bool gridAllTerrain() {
    return gAllTerrain;
}

bool isShoreCell(int16_t x, int16_t y) {
    ensureTerrainGrids();
    return onGrid(x, y) && (gMediumGrid[x][y] & kMediumBits) == kMediumBits;
}

void getTerrainGridBytes(int16_t x, int16_t y, uint8_t* medium, uint8_t* cost) {
    ensureTerrainGrids();
    const bool on = onGrid(x, y);
    if (medium) *medium = on ? gMediumGrid[x][y] : 0;
    if (cost) *cost = on ? gMoveCostGrid[x][y] : 0;
}

int gridStepCost(uint8_t cost, bool flying, uint16_t skills) {
    if (flying) return (cost & (kGridRoad | kGridCity)) ? 1 : 2;
    const int points = cost & kGridCostMask;
    // Skill bit 0 goes with the second class and bit 1 with the first. A skilled stack pays 2 on a
    // cell of cost 5, while costs of 2 or less stand, so a road keeps its 1.
    const bool skilled =
        ((skills & 1) && (cost & kGridClassSecond)) || ((skills & 2) && (cost & kGridClassFirst));
    return skills && points > 2 && skilled ? 2 : points;
}

uint8_t directionTowards(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    if (x0 == x1 && y0 == y1) return 255;
    if (x0 == x1) return y1 < y0 ? 0 : 4;
    if (y0 == y1) return x1 < x0 ? 6 : 2;
    // Only the signs of the differences count: a target 20 columns right and 1 row up gives 1, the
    // same as the diagonal neighbour.
    if (x1 < x0) return y1 < y0 ? 7 : 5;
    return y1 < y0 ? 1 : 3;
}

bool stepInDirection(int16_t* x, int16_t* y, uint8_t dir) {
    if (!x || !y || dir > 7) return false;
    const int nx = *x + kDirDx[dir];
    const int ny = *y + kDirDy[dir];
    if (!mapInBounds(nx, ny)) return false;
    *x = static_cast<int16_t>(nx);
    *y = static_cast<int16_t>(ny);
    return true;
}
