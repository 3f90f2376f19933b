/*
 * Opens small popups through one routine that places them, gives them the shared callbacks and
 * reports whether they opened. openClosablePopup builds on it for windows with one closing button,
 * whose id is kept in gCloseButton for the refresh and event callbacks.
 */
#include "dialogs/info_popups.h"

#include "dialogs/dialog_conventions.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/debug_log.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"

namespace {

// One id serves whichever closable popup was opened last; opening another replaces it.
int32_t gCloseButton = 0;

void closableRefresh() {
    xSetControlState(gCloseButton, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

int16_t closableEvent(const xcEvent& ev) {
    if (dialogStandardEvent(ev)) return 0;
    if (ev.nType == xk_EV_ACTIVATED && ev.a == gCloseButton) gDialogStack.xCloseDialog();
    return 0;
}

} // namespace

bool openInfoPopup(int32_t window, xOnEventFn onEvent, xOnRefreshFn onRefresh, xOnHoverFn onHover,
                   xOnPaintFn onPaint, int32_t x, int32_t y) {
    if (!canOpenDialog()) return false;
    int32_t px = -1, py = -1;
    // Both coordinates must be 0 or more; otherwise px and py stay -1, which centres the window.
    if (x >= 0 && y >= 0) xPlaceDialogAt(window, x, y, &px, &py);
    if (gDialogStack.xOpenDialog(window, onEvent, onRefresh, onHover, infoPopupNotify, onPaint, px, py, -1,
                                 false) != 0) {
        xDebugLog(1, "dialog %d cannot open\n", window);
        return false;
    }
    return true;
}

void infoPopupNotify(int32_t code) {
    dialogStandardNotify(code);
}

bool openClosablePopup(int32_t window, int32_t closeButton, xOnPaintFn onPaint) {
    // Stored before opening, so that the callbacks already find the right button.
    gCloseButton = closeButton;
    return openInfoPopup(window, closableEvent, closableRefresh, infoPopupHover, onPaint);
}

void infoPopupHover(int32_t x, int32_t y, int32_t) {
    dialogStandardHover(x, y);
}
