/*
 * Finds a cell for an army by trying a fixed list of offsets in order, and marks the map once the
 * army stands there. The search changes nothing in the game. When several armies are placed, each
 * must be stood on its cell before the next search, or that search would not see it.
 */
#include "rules/army_placement.h"

#include <algorithm>

#include "world/game_state.h"
#include "world/map_records.h"
#include "world/selection.h"
#include "world/state_queries.h"

// The order is the preference and must not be sorted: around (10, 10) the cell (11, 10) is tried
// before (10, 11).
const int8_t kPlacementOffset[kPlacementOffsets][2] = {
    {0, 0},  {1, 0},  {0, 1},  {1, 1},  {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1},
    {0, -2}, {1, -2}, {2, -2}, {2, -1}, {2, 0},  {2, 1},  {2, 2},   {1, 2},  {0, 2},
};

namespace {

bool terrainTakesArmies(const MapCell& cell) {
    const unsigned t = cellTerrain(cell);
    if (t >= unsigned(kMaxTerrains)) return false;
    const uint16_t c = gTerrainSet.Terrain[t].nClass;
    return c != TERRAIN_WATER && c != TERRAIN_COST_ZERO && c != TERRAIN_COST_SEVEN;
}

bool cellFits(int16_t side, int x, int y) {
    const MapCell* cell = mapCellAt(x, y);
    if (!cell) return false;
    const unsigned owner = cellOwner(*cell);
    if (cellArmy(*cell)) {
        // The stack limit comes from the scenario; a cell never holds more than a full stack.
        const int limit = std::min<int>(g.Side[side].nStackMax, kStackMembers);
        // The count must be below the limit before the army is added: with a limit of 8, a stack
        // of 7 takes one more and a stack of 8 none.
        if (owner != unsigned(side) || armiesAt(int16_t(x), int16_t(y), nullptr) >= limit) return false;
    }
    // Owner numbers from kNoOwner up mean nobody. Another side's cell is refused even when no army
    // stands on it.
    if (owner != unsigned(side) && owner < kNoOwner) return false;
    if (owner >= kNoOwner && side != kNeutralSide && cellFeature(*cell) == FEATURE_CITY) return false;
    return terrainTakesArmies(*cell);
}

} // namespace

int16_t findPlacement(int16_t side, int16_t x, int16_t y, int16_t* x2, int16_t* y2) {
    if (side < 0 || side >= kSides) return 0;
    for (const auto& d : kPlacementOffset) {
        const int cx = x + d[0], cy = y + d[1];
        if (!cellFits(side, cx, cy)) continue;
        // Either output may be null, and neither is written when no offset fits.
        if (x2) *x2 = static_cast<int16_t>(cx);
        if (y2) *y2 = static_cast<int16_t>(cy);
        return 1;
    }
    return 0;
}

void standArmyOnCell(ArmyRec& army, int16_t side, int16_t x, int16_t y) {
    army.nX = x;
    army.nY = y;
    if (MapCell* cell = mapCellAt(x, y)) {
        cellArmy.set(*cell, 1);
        cellOwner.set(*cell, side);
    }
}
