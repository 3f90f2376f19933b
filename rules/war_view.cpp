/*
 * Brings the main map screen up to date after a battle, doing nothing unless the program has
 * declared that it shows a screen and that screen is the current window.
 */
#include "rules/war_view.h"

#include "engine/dialog_stack.h"
#include "mapscreen/main_screen.h"
#include "mapscreen/map_view.h"
#include "mapscreen/status_bar.h"
#include "mapscreen/strategic_map.h"
#include "world/game_state.h"
#include "world/selection.h"

namespace {
constexpr int16_t kDefaultMapMode = 22;
bool gShown = false;
} // namespace

void setMapScreenShown(bool shown) {
    gShown = shown;
}

bool mapScreenCurrent() {
    return gShown && gDialogStack.xGetCurrentId() == kMainScreenListId;
}

void redrawMiniMap() {
    gStrategicMap.setMode(kDefaultMapMode, -1);
    gStrategicMap.draw(1, -1, -1);
    gDialogStack.xRefresh();
}

void showMapAfterBattle(int16_t side, int16_t x, int16_t y) {
    if (!mapScreenCurrent()) return;
    if (x >= 0) followMove(side, x, y, false);
    // The side is range-checked before it indexes gSelection; a side outside the playing ones
    // gives 0.
    gStatusBar.update(side >= 0 && side < kPlayingSides && gSelection[side].nLeader ? 1 : 0);
    redrawMiniMap();
}
