/*
 * Runs two check box windows with one set of functions, told apart by the OptionsWindow passed in.
 * Opening copies the preference bytes into the boxes, each change goes straight back into gPrefs,
 * and the close button saves them. The dialog callbacks have no parameter for the window, so each
 * window has its own thin event function and refresh lambda that supply it.
 */
#include "dialogs/event_log_options.h"

#include "dialogs/dialog_conventions.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "world/preferences.h"

namespace {

enum : int32_t { kClose = 2, kFirstBox = 3 };

// What tells the twins apart: their window and the preference bytes their check boxes 3 on hold.
struct OptionsWindow {
    int32_t nWindow;
    uint8_t* pFilters;
    int32_t nBoxes;
};

// nBoxes limits the loops and the index into pFilters, so it must not exceed the filter bytes
// behind the pointer.
const OptionsWindow kEventLog{kEventLogOptionsWindow, gPrefs.byLogFilter, 2};
const OptionsWindow kMapDisplay{kMapDisplayOptionsWindow, gPrefs.byMapFilter, 3};

void fill(const OptionsWindow& w, bool first) {
    if (!first) return;
    for (int32_t i = 0; i < w.nBoxes; ++i) xSetCheck(kFirstBox + i, w.pFilters[i]);
}

void refresh(const OptionsWindow& w) {
    for (int32_t i = 0; i < w.nBoxes; ++i) xSetControlState(kFirstBox + i, xk_STATE_NORMAL);
    xSetControlState(kClose, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

int16_t onEvent(const OptionsWindow& w, const xcEvent& ev) {
    switch (ev.nType) {
    case xk_EV_ACTIVATED:
        if (ev.a != kClose) break;
        gDialogStack.xCloseDialog();
        // The switches already hold in memory; this is the one place here that stores them.
        savePreferences();
        break;
    case xk_EV_CHECKED:
        // Box 4 writes filter byte 1. The range test keeps other ids from writing outside the
        // array.
        if (ev.a >= kFirstBox && ev.a < kFirstBox + w.nBoxes) w.pFilters[ev.a - kFirstBox] = ev.b ? 1 : 0;
        gDialogStack.xRefresh();
        break;
    default:
        dialogStandardEvent(ev);
        break;
    }
    return 0;
}

void onHover(int32_t x, int32_t y, int32_t) {
    dialogStandardHover(x, y);
}

void open(const OptionsWindow& w, xOnEventFn onEventFn, xOnRefreshFn onRefreshFn, int32_t x, int32_t y) {
    // The pair stays -1, -1, which centres the window, unless a point was given.
    int32_t px = -1, py = -1;
    if (x >= 0 && y >= 0) xPlaceDialogAt(w.nWindow, x, y, &px, &py);
    if (!canOpenDialog() || gDialogStack.xOpenDialog(w.nWindow, onEventFn, onRefreshFn, onHover,
                                                     dialogStandardNotify, nullptr, px, py, -1, false) != 0)
        return;
    // The boxes can be set only once the window is open, so a failed opening returns before this.
    fill(w, true);
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}

} // namespace

int16_t eventLogOptionsOnEvent(const xcEvent& ev) {
    return onEvent(kEventLog, ev);
}

void eventLogOptionsOpen(int32_t x, int32_t y) {
    open(
        kEventLog, eventLogOptionsOnEvent, [] { refresh(kEventLog); }, x, y);
}

int16_t mapDisplayOptionsOnEvent(const xcEvent& ev) {
    return onEvent(kMapDisplay, ev);
}

void mapDisplayOptionsOpen(int32_t x, int32_t y) {
    open(
        kMapDisplay, mapDisplayOptionsOnEvent, [] { refresh(kMapDisplay); }, x, y);
}
