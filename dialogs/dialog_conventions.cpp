/*
 * Gives dialogs shared handling of screenshots, right-click help, the turn timer, the pointer and
 * redraw notices. dialogStandardEvent tries the handlers in turn and returns true when one took
 * the event, so a window can stop there or go on with its own cases.
 */
#include "dialogs/dialog_conventions.h"

#include "dialogs/common_dialogs.h"
#include "engine/anim_cursor.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "mapscreen/turn_timer.h"

void setCursorType(int32_t type) {
    if (gAnimCursor) gAnimCursor->xSetType(type);
}

bool canOpenDialog() {
    return gDialogStack.bMainOpen != 0;
}

bool dialogScreenshotKey(const xcEvent& ev) {
    if (ev.nType != xk_EV_KEY || ev.a != kScreenshotKey) return false;
    xSaveScreenshot();
    return true;
}

bool dialogHelpOnRightPress(const xcEvent& ev) {
    if (ev.nType != xk_EV_RPRESS) return false;
    auto* control = dynamic_cast<xcActiveControl*>(gDialogStack.xFindControl(ev.a));
    // No such control, or one of a kind without help texts, shows nothing, yet the press still
    // counts as handled.
    if (!control) return true;
    char title[17] = {}, text[65] = {};
    control->xGetHelpTexts(title, text);
    helpPopupOpen(title, text, ev.c, ev.d);
    return true;
}

bool dialogStandardEvent(const xcEvent& ev) {
    if (dialogScreenshotKey(ev)) return true;
    if (ev.nType == xk_EV_TIMER) {
        checkTurnTimeout();
        return true;
    }
    return dialogHelpOnRightPress(ev);
}

void dialogStandardHover(int32_t x, int32_t y, bool countdown) {
    // The countdown pointer goes first, or hovering over a button would hide it.
    if (countdown && updateTimeoutCursor()) return;
    setCursorType(xGetControlAt(x, y, 2) ? kCursorOverButton : kCursorPointer);
}

void dialogStandardNotify(int32_t code) {
    if (code == 2) {
        gDialogStack.xDrawShadow();
    } else if (code == 6) {
        gDialogStack.xRefresh();
        gDialogStack.xDrawDirty();
    }
}

void dialogButtonHover(int32_t x, int32_t y, int32_t) {
    dialogStandardHover(x, y, false);
}
