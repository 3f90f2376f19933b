/*
 * Thin wrappers that open, redraw and track the pointer over a notice; openNotice checks
 * warWindowCanOpen before trying, and turns the dialog stack's zero for success into true.
 */
#include "dialogs/notice_window.h"

#include "dialogs/dialog_conventions.h"
#include "engine/dialog_stack.h"
#include "rules/war_window_kit.h"

bool openNotice(int32_t templateId, xOnEventFn onEvent, xOnRefreshFn onRefresh, xOnHoverFn onHover) {
    if (!warWindowCanOpen()) return false; // the driver answers for the person as the caller does
    return gDialogStack.xOpenDialog(templateId, onEvent, onRefresh, onHover, dialogStandardNotify, nullptr,
                                    -1, -1, -1, false) == 0;
}

void redrawNotice() {
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}

void noticeHover(int32_t x, int32_t y, int32_t) {
    dialogStandardHover(x, y, true);
}
