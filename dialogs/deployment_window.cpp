/*
 * Lets the side that is deploying buy armies and place them on its land. Map clicks are turned
 * into posted requests rather than direct changes; deploymentWindowChanged then brings labels,
 * pictures and maps up to date. The shared state is gDeploy, with the budget, the selected type
 * and the remove mode, and a view and mini-map of the window's own, which are usable only between
 * placeViews and the closing notice. After a change to gDeploy, fill and refresh must both run:
 * one sets texts and maps, the other enables the controls.
 */
#include "dialogs/deployment_window.h"

#include <algorithm>
#include <string>

#include "dialogs/dialog_conventions.h"
#include "dialogs/unit_info.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/text_format.h"
#include "engine/text_table.h"
#include "mapscreen/map_paint.h"
#include "mapscreen/map_view.h"
#include "mapscreen/minimap_sources.h"
#include "mapscreen/strategic_map.h"
#include "rules/message_senders.h"
#include "setup/deployment.h"
#include "world/file_record_io.h"
#include "world/game_state.h"
#include "world/map_records.h"

namespace {

enum : int32_t {
    // The pictures, type labels and type buttons are three runs of eight ids, so an id less the
    // first of its run is the type: button 26 is type 2.
    kBudgetLabel = 3,
    kSpentLabel = 4,
    kFirstPicture = 5,
    kFirstTypeLabel = 13,
    kRemoveBox = 21,
    kMiniMap = 22,
    kMap = 23,
    kFirstTypeButton = 24,
    kDone = 32,
    kAuto = 33,
    kSideName = 35,
    kShield = 36,
};
constexpr int kTypes = 8;
constexpr uint16_t kBudgetText = 77, kSpentText = 78, kTypeText = 79;
constexpr int16_t kFramePicture = 34, kSelectedFramePicture = 43, kShieldPicture = 17;
constexpr int16_t kMiniW = 100, kMiniH = 125;
constexpr int16_t kDeploymentMiniMapMode = 3; // the cities, and the land outside the side's areas shaded

// The window's own view and mini-map: the main screen's stay as they are for after deployment.
MapView gView;
StrategicMap gMiniMap;

int16_t side() {
    // An unset or out-of-range side falls back to 0, which keeps the index into the per-side
    // arrays valid.
    return gDeploy.nSide >= 0 && gDeploy.nSide < kPlayingSides ? gDeploy.nSide : int16_t{0};
}

int16_t typeCount() {
    return static_cast<int16_t>(std::min<int>(g.nStdTypes[side()], kTypes));
}

int16_t price(int16_t type) {
    return static_cast<int16_t>(g.ArmyType[side()][type].nBuyCost);
}

bool affordable(int16_t type) {
    return price(type) <= gDeploy.nBudget - gDeploy.nSpent;
}

std::string text(uint16_t group, std::initializer_list<xcFormatArg> args) {
    const char* format = gTextTable.xGetString(group, 0);
    return format ? xFormatString(format, args) : std::string();
}

void centreOnHome() {
    const int16_t home = g.Side[side()].nHomeCity;
    if (home >= 0 && home < g.nCity) gView.centreOn(g.City[home].nX, g.City[home].nY, 0, 0);
}

void markTypes() {
    for (int k = 0; k < kTypes; ++k) xMarkControlDirty(kFirstPicture + k);
}

void redrawMaps() {
    gView.invalidateAll();
    gMiniMap.bRedraw = 1;
    xMarkControlDirty(kMap);
    xMarkControlDirty(kMiniMap);
}

void fill(bool first) {
    // Name, shield and check box are set just on showing the window or moving on to another side;
    // purchases change none of them.
    if (first) {
        xSetLabelText(kSideName, FieldText(g.Side[side()].szName).c_str());
        xSetCheck(kRemoveBox, gDeploy.bRemoveMode);
        xSetPicture(kShield, kShieldPicture + side());
        markTypes();
    }
    xSetLabelText(kBudgetLabel, text(kBudgetText, {gDeploy.nBudget}).c_str());
    xSetLabelText(kSpentLabel, text(kSpentText, {gDeploy.nSpent, gDeploy.nPlaced}).c_str());
    for (int16_t k = 0; k < kTypes; ++k)
        xSetLabelText(kFirstTypeLabel + k,
                      k < typeCount() ? text(kTypeText, {gDeploy.nPlacedByType[k], price(k)}).c_str() : "");
    redrawMaps();
    gDialogStack.xDrawDirty();
}

void refresh() {
    for (int16_t k = 0; k < kTypes; ++k)
        xSetControlState(kFirstTypeButton + k,
                         k < typeCount() && affordable(k) ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    for (int32_t id : {kRemoveBox, kMiniMap, kMap, kDone, kAuto}) xSetControlState(id, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

void changed() {
    // A purchase can make other types too dear, and a new selection changes the frame, so all
    // eight pictures are repainted.
    markTypes();
    fill(false);
    refresh();
}

void pressMiniMap(const xcEvent& ev) {
    const xcControl* c = gDialogStack.xFindControl(kMiniMap);
    int16_t tx = 0, ty = 0, px = 0, py = 0;
    // Event positions are relative to the dialog; taking off the control's corner gives a point
    // inside the mini-map.
    if (!c || !gMiniMap.localToMap(static_cast<int16_t>(ev.c - c->x1), static_cast<int16_t>(ev.d - c->y1),
                                   &tx, &ty, &px, &py))
        return;
    gView.centreOn(tx, ty, 0, 0);
    redrawMaps();
    gDialogStack.xDrawDirty();
}

void pressMap(const xcEvent& ev) {
    int32_t sx = ev.c, sy = ev.d;
    // The view was placed in screen coordinates by placeViews, so the click is converted first.
    gDialogStack.xToScreen(&sx, &sy);
    int16_t x = 0, y = 0;
    gView.screenToTile(static_cast<int16_t>(sx), static_cast<int16_t>(sy), &x, &y);
    const MapCell* cell = mapCellAt(x, y);
    if (!cell) return;
    const int16_t s = side(), type = gDeploy.nSelType;
    if (!gDeploy.bRemoveMode) {
        // The range test on the type comes first, since -1 means none is selected and would index
        // the price table out of bounds. With 100 left and a price of 120 nothing is posted.
        if (type >= 0 && type < typeCount() && affordable(type) && canDeployArmy(s, type, x, y) &&
            gDeployAreaMask[cellArea(*cell)])
            postDeployArmyRequest(s, type, x, y);
    } else if (cellArmy(*cell) && cellOwner(*cell) == static_cast<unsigned>(s)) {
        // Needs an army of this side on the tile; the window is not touched here, but by
        // deploymentWindowChanged once the request is carried out.
        postUndeployArmiesRequest(s, x, y);
    }
}

int16_t onEvent(const xcEvent& ev) {
    if (ev.nType == xk_EV_TIMER) {
        // Handled before dialogStandardEvent, so the timer keeps the map drawn and the turn
        // timeout check is not made in this window.
        gView.render();
        return 0;
    }
    if (ev.nType == xk_EV_HELDPRESS || ev.nType == xk_EV_HELDDRAG) {
        const bool press = ev.nType == xk_EV_HELDPRESS;
        // The mini-map follows a drag, while placing and selecting need a fresh press, so sweeping
        // over the map does not buy a trail of armies.
        if (ev.a == kMiniMap) pressMiniMap(ev);
        if (ev.a == kMap && press) pressMap(ev);
        if (ev.a >= kFirstTypeButton && ev.a < kFirstTypeButton + kTypes && press) {
            const auto k = static_cast<int16_t>(ev.a - kFirstTypeButton);
            gDeploy.nSelType = gDeploy.nSelType == k ? int16_t{-1} : k;
            changed();
        }
        return 0;
    }
    // Comes before dialogStandardEvent, which would answer a right press with the help popup.
    // Buttons past typeCount fall through to that help.
    if (ev.nType == xk_EV_RPRESS && ev.a >= kFirstTypeButton && ev.a < kFirstTypeButton + typeCount()) {
        unitInfoShowArmyType(static_cast<int16_t>(ev.c), static_cast<int16_t>(ev.d), side(),
                             static_cast<int16_t>(ev.a - kFirstTypeButton));
        return 0;
    }
    if (ev.nType == xk_EV_CHECKED && ev.a == kRemoveBox) {
        gDeploy.bRemoveMode = ev.b ? 1 : 0;
        fill(false);
        refresh();
        return 0;
    }
    if (dialogStandardEvent(ev) || ev.nType != xk_EV_ACTIVATED) return 0;
    if (ev.a == kDone) {
        postDeployNextSide(static_cast<int16_t>(side() + 1));
    } else if (ev.a == kAuto) {
        autoDeploySide(side());
    }
    return 0;
}

void onHover(int32_t x, int32_t y, int32_t modifiers) {
    dialogButtonHover(x, y, modifiers);
}

void onNotify(int32_t code) {
    if (code == xk_NOTIFY_CLOSED) {
        // Undoes placeViews, including the global pointer to the area mask that it had set.
        gView.bSetUp = 0;
        gMiniMap.bLoaded = 0;
        gMiniMapDeployAreas = nullptr;
        // The main screen's view and mini-map share the work pictures: they draw afresh.
        gMapView.bFullRedraw = 1;
        gMapView.invalidateAll();
        gStrategicMap.bRedraw = 1;
        return;
    }
    dialogStandardNotify(code);
}

void paintType(int16_t k, int32_t x, int32_t y) {
    const int16_t s = side();
    xDrawPicture((k == gDeploy.nSelType ? kSelectedFramePicture : kFramePicture) + s, x, y);
    if (k < typeCount())
        drawArmyIcon(static_cast<int16_t>(x), static_cast<int16_t>(y), k, static_cast<uint16_t>(s), -1, 0,
                     affordable(k) ? int16_t{-1} : int16_t{1});
}

void onPaint(int32_t id, int32_t x, int32_t y, int32_t) {
    if (id == kMiniMap) {
        gMiniMap.bRedraw = 1;
        gMiniMap.draw(1, -1, -1);
    } else if (id == kMap) {
        gView.bFullRedraw = 1;
        gView.render();
    } else if (id >= kFirstPicture && id < kFirstPicture + kTypes) {
        paintType(static_cast<int16_t>(id - kFirstPicture), x, y);
    }
}

// Places the view and mini-map on their controls' screen rectangles.
bool placeViews() {
    const xcControl* map = gDialogStack.xFindControl(kMap);
    const xcControl* mini = gDialogStack.xFindControl(kMiniMap);
    if (!map || !mini) return false;
    int32_t mx = map->x1, my = map->y1, nx = mini->x1, ny = mini->y1;
    gDialogStack.xToScreen(&mx, &my);
    gDialogStack.xToScreen(&nx, &ny);
    // Control edges are inclusive, hence the + 1: x 10 to 309 is 300 pixels wide.
    if (!gView.setup(static_cast<int16_t>(mx), static_cast<int16_t>(my),
                     static_cast<int16_t>(map->x2 - map->x1 + 1), static_cast<int16_t>(map->y2 - map->y1 + 1),
                     nullptr))
        return false;
    // The view must be set up before it is centred, and the mini-map is given that view, so it
    // comes after.
    centreOnHome();
    if (!gMiniMap.init(static_cast<int16_t>(nx), static_cast<int16_t>(ny), kMiniW, kMiniH, &gView, nullptr))
        return false;
    gMiniMapDeployAreas = gDeployAreaMask;
    gMiniMap.setMode(kDeploymentMiniMapMode, -1);
    return true;
}

} // namespace

bool deploymentWindowOnTop() {
    // Compared with list id 13, not with the window number 10.
    return gDialogStack.nCount > 0 && gDialogStack.xGetCurrentId() == kDeploymentList;
}

bool deploymentWindowShow() {
    // Already open for an earlier side: the same window is refilled for the present one, keeping
    // its views.
    if (deploymentWindowOnTop()) {
        gMiniMap.setMode(kDeploymentMiniMapMode, -1);
        centreOnHome();
        fill(true);
        refresh();
        return true;
    }
    if (!canOpenDialog() || gDialogStack.xOpenDialog(kDeploymentWindow, onEvent, refresh, onHover, onNotify,
                                                     onPaint, -1, -1, -1, true) != 0)
        return false;
    if (!placeViews()) {
        gDialogStack.xCloseDialog();
        return false;
    }
    fill(true);
    refresh();
    return true;
}

void deploymentWindowClose() {
    if (deploymentWindowOnTop()) gDialogStack.xCloseDialog();
}

void deploymentWindowChanged(int16_t x, int16_t y) {
    if (!deploymentWindowOnTop()) return;
    if (gView.isTileInView(x, y, false)) gView.invalidateAll();
    changed();
}
