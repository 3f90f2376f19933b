/*
 * Tracks which map cells a side has seen, as one bit per side in each cell's bySeenBy.
 * revealWholeMap posts a rectangle of the full map size; msgRevealRect sets the bits and, for a
 * rectangle covering the map, the side's bMapRevealed, after which hasSeenAllCities returns false
 * for that side.
 */
#include "rules/map_reveal.h"

#include "engine/dialog_stack.h"
#include "mapscreen/fog_of_war.h"
#include "mapscreen/map_view.h"
#include "mapscreen/strategic_map.h"
#include "rules/message_senders.h"
#include "world/game_state.h"
#include "world/map_records.h"

namespace {

constexpr int16_t kMainMiniMapMode = 22;

bool seenBy(int16_t side, int x, int y) {
    const MapCell* cell = mapCellAt(x, y);
    return cell && (cell->bySeenBy >> side) & 1;
}

bool cityCellSeen(int16_t side, const CityRec& c) {
    // A city is tested as two by two cells starting at nX, nY; one seen cell is enough.
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx)
            if (seenBy(side, c.nX + dx, c.nY + dy)) return true;
    return false;
}

} // namespace

bool hasSeenAllCities(int16_t side) {
    if (side < 0 || side >= kPlayingSides || !optHiddenMap(g.Options) || g.Side[side].bMapRevealed)
        return false;
    for (int i = 0; i < g.nCity && i < kMaxCities; ++i)
        if (!cityCellSeen(side, g.City[i])) return false;
    return true;
}

void revealWholeMap(int16_t side) {
    postRevealRect(side, 0, 0, gMapHeader.nWidth, gMapHeader.nHeight);
}

void msgRevealRect(int16_t side, int16_t x, int16_t y, int16_t w, int16_t h) {
    if (side < 0 || side >= kPlayingSides || w < 0 || h < 0 || gMapHeader.nWidth <= 0) return;
    int x0 = x, y0 = y, x1 = x + w, y1 = y + h; // x1, y1 exclusive
    // The ends are computed before the starts are clipped, so x = -2 with w = 5 marks columns 0 to
    // 2, not 0 to 4.
    if (x0 < 0) x0 = 0;
    if (y0 < 0) y0 = 0;
    if (x1 > gMapHeader.nWidth) x1 = gMapHeader.nWidth;
    if (y1 > gMapHeader.nHeight) y1 = gMapHeader.nHeight;
    for (int cy = y0; cy < y1; ++cy)
        for (int cx = x0; cx < x1; ++cx)
            if (MapCell* cell = mapCellAt(cx, cy)) cell->bySeenBy |= static_cast<uint8_t>(1u << side);
    if (x0 == 0 && y0 == 0 && x1 == gMapHeader.nWidth && y1 == gMapHeader.nHeight)
        g.Side[side].bMapRevealed = 1;
    // The marks are kept for whichever side is named, but the view is redrawn only for the current
    // side.
    if (side != g.nCurSide) return;
    applyExplorationView(side, 0);
    if (gDialogStack.bMainOpen && gDialogStack.nCount == 0) {
        gStrategicMap.setMode(kMainMiniMapMode, -1);
        gMapView.render();
        gStrategicMap.draw(1, -1, -1);
        gDialogStack.xRefresh();
        gDialogStack.xDrawDirty();
    }
}
