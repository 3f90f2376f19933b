/*
 * Holds the table of installed functions and the fallbacks of the two reveal calls; an installed
 * function replaces its fallback entirely.
 */
#include "world/scenario_load_services.h"

#include <algorithm>

#include "world/game_state.h"
#include "world/map_records.h"

ScenarioLoadServices gScenarioLoadServices;

void revealWholeMapTo(int16_t side) {
    if (gScenarioLoadServices.revealWholeMap) {
        gScenarioLoadServices.revealWholeMap(side);
        return;
    }
    if (side >= 0 && side < kPlayingSides) g.Side[side].bMapRevealed = 1;
}

void revealRectTo(int16_t side, int16_t x, int16_t y, int16_t w, int16_t h) {
    if (gScenarioLoadServices.revealRect) {
        gScenarioLoadServices.revealRect(side, x, y, w, h);
        return;
    }
    if (side < 0 || side >= kPlayingSides) return;
    // The far edge comes from the unclipped x: x -2 with w 5 gives x1 3, so columns 0 to 2 are
    // marked.
    const int x1 = std::min<int>(x + w, gMapHeader.nWidth);
    const int y1 = std::min<int>(y + h, gMapHeader.nHeight);
    for (int cy = std::max<int>(y, 0); cy < y1; ++cy)
        for (int cx = std::max<int>(x, 0); cx < x1; ++cx)
            if (MapCell* cell = mapCellAt(cx, cy)) cell->bySeenBy |= static_cast<uint8_t>(1u << side);
}
