#include "dialogs/info_popups.h"

#include "dialogs/dialog_conventions.h"
#include "engine/control_calls.h"
#include "engine/debug_log.h"
#include "engine/dialog_stack.h"

bool openInfoPopup(int32_t window, xOnEventFn onEvent, xOnRefreshFn onRefresh, xOnHoverFn onHover,
                   xOnPaintFn onPaint, int32_t x, int32_t y) {
    if (!canOpenDialog()) return false;
    int32_t px = -1, py = -1;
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
