/*
 * Runs two dialogs built around a mini-map: one edits the lines between cities, the other picks a
 * single target for the selected stack. Control events are turned into cities or map cells, handed
 * to the vectoring rules, and followed by a redraw of the marked controls. The rules call back
 * through the MapChanged and StepShown functions, which act only while the vectoring window is on
 * top. gVectorMapDirty holds a redraw back until the window is uncovered.
 */
#include "rules/vectoring_dialogs.h"

#include <algorithm>

#include "engine/application.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/timer.h"
#include "rules/vector_group.h"
#include "rules/vectoring_window.h"
#include "rules/war_window_kit.h"
#include "world/file_folders.h"
#include "world/game_state.h"

namespace {

enum : int32_t { kMap = 2, kPointer = 3, kHelpText = 4, kClose = 5, kClearAll = 7, kMoveAll = 8 };
constexpr int32_t kMapW = 200, kMapH = 250;

// The current side's city nearest the map cell under a window point on a mini-map control.
int16_t cityAtPointer(int32_t control, int32_t x, int32_t y, int16_t* cellX = nullptr,
                      int16_t* cellY = nullptr) {
    // The point is made relative to the control: with x1 = 20 and x = 50, miniMapCell gets 30.
    // cellX and cellY are written only when it finds a cell.
    const xcControl* c = gDialogStack.xFindControl(control);
    int16_t cx = 0, cy = 0;
    if (!c || !miniMapCell(x - c->x1, y - c->y1, kMapW, kMapH, &cx, &cy)) return -1;
    if (cellX) *cellX = cx;
    if (cellY) *cellY = cy;
    return vectoringCityAt(cx, cy);
}

void fill() {
    // The help text depends on the mode, so it is set again whenever move-all may have changed.
    xSetTextBoxFile(kHelpText, gVectorRedirect ? "DATA\\VMOVEALL.TXT" : "DATA\\VECTOR.TXT",
                    FILE_KIND_WORKING);
    xMarkControlDirty(kMap);
}

void refresh() {
    const uint16_t some = countVectoringCities(g.nCurSide) > 0 ? xk_STATE_NORMAL : xk_STATE_DISABLED;
    xShowControl(kPointer);
    xSetControlState(kPointer, xk_STATE_NORMAL);
    xSetControlState(kClearAll, some);
    xSetControlState(kMoveAll, some);
    xSetControlState(kClose, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

void update() {
    // The second press of a move-all ends the mode inside vectoringPress, so the check mark is
    // taken off here to match.
    if (!gVectorRedirect) xSetCheck(kMoveAll, 0);
    fill();
    refresh();
}

int16_t event(const xcEvent& ev) {
    if (warWindowStandardEvent(ev)) return 0;
    switch (ev.nType) {
    case xk_EV_HELDPRESS:
        if (ev.a == kPointer) {
            vectoringPress(cityAtPointer(kMap, ev.c, ev.d));
            update();
        }
        break;
    case xk_EV_HELDDRAG:
        // A press that hit no own city, or one that completed a move-all, leaves gVectorSource at
        // -1, and the drag and release that follow are ignored.
        if (ev.a == kPointer && gVectorSource >= 0) {
            vectoringDrag(cityAtPointer(kMap, ev.c, ev.d));
            update();
        }
        break;
    case xk_EV_HELDRELEASE:
        if (ev.a == kPointer && gVectorSource >= 0) {
            vectoringRelease(cityAtPointer(kMap, ev.c, ev.d));
            gVectorMapDirty = 0;
            update();
        }
        break;
    case xk_EV_CHECKED:
        if (ev.a == kMoveAll) {
            vectoringSetMoveAll(ev.b != 0);
            update();
        }
        break;
    case xk_EV_ACTIVATED:
        if (ev.a == kClearAll) {
            vectoringClearAll();
            update();
        } else if (ev.a == kClose) {
            gDialogStack.xCloseDialog();
        }
        break;
    default:
        break;
    }
    return 0;
}

void notify(int32_t state) {
    if (state == xk_NOTIFY_UNCOVERED && gVectorMapDirty) {
        gVectorMapDirty = 0;
        xMarkControlDirty(kMap);
    }
    warWindowNotify(state);
}

void paint(int32_t id, int32_t x, int32_t y, int32_t) {
    if (id == kMap) drawDialogMiniMap(x, y, kMapW, kMapH, kMiniMapVectoring, -1);
}

// The vector-group window.
enum : int32_t { kGroupCancel = 2, kGroupMap = 3, kGroupPointer = 5 };

void groupRefresh() {
    xSetControlState(kGroupPointer, xk_STATE_NORMAL);
    xSetControlState(kGroupCancel, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

int16_t groupEvent(const xcEvent& ev) {
    if (warWindowStandardEvent(ev)) return 0;
    if (ev.nType == xk_EV_HELDPRESS && ev.a == kGroupPointer) {
        // The cell is read while the dialog with the map control is still open; cx stays -1 when
        // the press gave no cell, and then nothing is picked.
        int16_t cx = -1, cy = -1;
        cityAtPointer(kGroupMap, ev.c, ev.d, &cx, &cy);
        gDialogStack.xCloseDialog();
        if (cx >= 0) vectorGroupPick(cx, cy);
    } else if (ev.nType == xk_EV_ACTIVATED && ev.a == kGroupCancel) {
        gDialogStack.xCloseDialog();
    }
    return 0;
}

void groupPaint(int32_t id, int32_t x, int32_t y, int32_t) {
    if (id == kGroupMap) drawDialogMiniMap(x, y, kMapW, kMapH, kMiniMapOrigin, gVectorFromCity);
}

} // namespace

bool vectoringWindowOpen() {
    if (!warWindowCanOpen()) return false;
    if (gDialogStack.xOpenDialog(kVectoringDialog, event, refresh, warWindowHover, notify, paint, -1, -1, -1,
                                 false) != 0)
        return false;
    fill();
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
    return true;
}

void vectoringWindowMapChanged() {
    if (gDialogStack.xGetCurrentId() != kVectoringList) return;
    // The map is redrawn now, so the pending flag is dropped; under another window the return
    // above leaves it set for notify.
    gVectorMapDirty = 0;
    xMarkControlDirty(kMap);
    refresh();
}

void vectoringWindowStepShown() {
    if (gDialogStack.xGetCurrentId() != kVectoringList) return;
    fill();
    refresh();
    gTimer.xDelay(1, 0, true);
}

bool vectorGroupWindowOpen(int16_t x, int16_t y) {
    if (!warWindowCanOpen()) return false;
    constexpr int32_t kWidth = 232, kHeight = 330;
    // A negative coordinate passes -1 for both positions. Otherwise the window is centred on the
    // point and kept on screen: on an 800-wide screen, x = 100 gives -16, clamped to 0, and x =
    // 750 gives 634, clamped to 568.
    const bool centred = x < 0 || y < 0;
    const int32_t left =
        centred ? -1 : std::clamp<int32_t>(x - kWidth / 2, 0, std::max(0, gScreenWidth - kWidth));
    // On a screen smaller than the window, std::max keeps the upper bound from falling below 0,
    // which std::clamp requires.
    const int32_t top =
        centred ? -1 : std::clamp<int32_t>(y - kHeight / 2, 0, std::max(0, gScreenHeight - kHeight));
    if (gDialogStack.xOpenDialog(kVectorGroupDialog, groupEvent, groupRefresh, warWindowHover,
                                 warWindowNotify, groupPaint, left, top, -1, false) != 0)
        return false;
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
    return true;
}
