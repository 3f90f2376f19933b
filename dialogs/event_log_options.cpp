#include "dialogs/event_log_options.h"

#include "dialogs/dialog_conventions.h"
#include "dialogs/event_log.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"

namespace {

enum : int32_t { kClose = 2, kAllSides = 3, kAllPlaces = 4 };

void eventLogOptionsFill(bool first) {
    if (!first) return;
    xSetCheck(kAllSides, gEventLogPanel.bAllSides);
    xSetCheck(kAllPlaces, gEventLogPanel.bAllPlaces);
}

void eventLogOptionsOnRefresh() {
    for (int32_t id : {kAllSides, kAllPlaces, kClose}) xSetControlState(id, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

void eventLogOptionsOnHover(int32_t x, int32_t y, int32_t) {
    dialogStandardHover(x, y);
}

} // namespace

int16_t eventLogOptionsOnEvent(const xcEvent& ev) {
    switch (ev.nType) {
    case xk_EV_ACTIVATED:
        if (ev.a == kClose) gDialogStack.xCloseDialog();
        break;
    case xk_EV_CHECKED:
        if (ev.a == kAllSides) gEventLogPanel.bAllSides = ev.b ? 1 : 0;
        if (ev.a == kAllPlaces) gEventLogPanel.bAllPlaces = ev.b ? 1 : 0;
        gDialogStack.xRefresh();
        break;
    default:
        dialogStandardEvent(ev);
        break;
    }
    return 0;
}

void eventLogOptionsOpen(int32_t x, int32_t y) {
    int32_t px = -1, py = -1;
    if (x >= 0 && y >= 0) xPlaceDialogAt(kEventLogOptionsWindow, x, y, &px, &py);
    if (!canOpenDialog() || gDialogStack.xOpenDialog(kEventLogOptionsWindow, eventLogOptionsOnEvent,
                                                     eventLogOptionsOnRefresh, eventLogOptionsOnHover,
                                                     dialogStandardNotify, nullptr, px, py, -1, false) != 0)
        return;
    eventLogOptionsFill(true);
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}
