/*
 * Opens the small shared boxes and popups through one helper, which takes each window's callbacks;
 * the opener then fills the labels, refreshes and draws. The message box and a modal question then
 * run a nested loop whose result comes from their event handler, while the popups and a non-modal
 * question return at once and are finished later by events. The question's callback and flags live
 * in module variables between opening and answer, so a second question would replace them.
 */
#include "dialogs/common_dialogs.h"

#include "dialogs/dialog_conventions.h"
#include "engine/application.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/debug_log.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "mapscreen/turn_timer.h"

namespace {

constexpr int32_t kItemPopupTemplate = 73;
// Starts at no, so a run without windows agrees to nothing until confirmBoxSetAnswer says
// otherwise.
int16_t gConfirmAnswer = kConfirmNo;

// Module state of the question box (one open at a time).
ConfirmCallback gConfirmCallback = nullptr;
int16_t gConfirmOnNo = 0;
int16_t gConfirmModal = 0;

void setLabel(int32_t id, const char* text) {
    if (text) xSetLabelText(id, text);
}

// Opens a dialog of the common kind, at a point when given: fill, refresh and draw. False when the
// window cannot open.
bool openCommon(int32_t window, xOnEventFn onEvent, xOnRefreshFn onRefresh, xOnHoverFn onHover,
                xOnNotifyFn onNotify, xOnPaintFn onPaint, int32_t x = -1, int32_t y = -1) {
    // Without a main screen this fails quietly, while a refusal by the stack is also logged; each
    // caller then leaves by its own fallback before it sets a label.
    if (!canOpenDialog()) return false;
    if (gDialogStack.xOpenDialog(window, onEvent, onRefresh, onHover, onNotify, onPaint, x, y, -1, false) !=
        0) {
        xDebugLog(1, "dialog %d cannot open\n", window);
        return false;
    }
    return true;
}

void show() {
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}

// A left or right press that no control took.
bool pressOutside(const xcEvent& ev) {
    return (ev.nType == xk_EV_LBUTTON || ev.nType == xk_EV_RBUTTON) && ev.a == 1;
}

void messageBoxOnRefresh() {
    xSetControlState(3, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}
void messageBoxOnHover(int32_t x, int32_t y, int32_t) {
    dialogStandardHover(x, y, false);
}
void messageBoxOnNotify(int32_t code) {
    if (code == 6) show();
}

void confirmBoxOnRefresh() {
    xSetControlState(2, xk_STATE_NORMAL);
    xSetControlState(3, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}
void standardHover(int32_t x, int32_t y, int32_t) {
    dialogStandardHover(x, y);
}

void drawOnly() {
    gDialogStack.xDrawDirty();
}
void textPopupOnPaint(int32_t, int32_t, int32_t, int32_t) {}
void helpPopupOnHover(int32_t, int32_t, int32_t) {
    if (!updateTimeoutCursor()) setCursorType(kCursorPointer);
}
void helpPopupOnNotify(int32_t code) {
    if (code == 2) gDialogStack.xDrawShadow();
}

// Any key, a right release on a control, or any press or release no control took.
bool closesPopup(const xcEvent& ev) {
    return ev.nType == xk_EV_KEY || ev.nType == xk_EV_RRELEASE || ev.nType == xk_EV_LBUTTON ||
           ev.nType == xk_EV_RBUTTON;
}

} // namespace

int16_t messageBoxOnEvent(const xcEvent& ev) {
    const bool button = ev.nType == xk_EV_ACTIVATED && ev.a == 3;
    if (button || ev.nType == xk_EV_KEY || pressOutside(ev)) {
        gDialogStack.xCloseDialog();
        return -1;
    }
    return 0;
}

int16_t messageBoxOpen(const char* title, const char* text) {
    if (!openCommon(kMessageBoxWindow, messageBoxOnEvent, messageBoxOnRefresh, messageBoxOnHover,
                    messageBoxOnNotify, nullptr)) {
        xDebugLog(1, "Message box: %s %s\n", title ? title : "", text ? text : "");
        return -1;
    }
    if (text) {
        setLabel(1, title);
        setLabel(2, text);
    } else {
        setLabel(4, title);
    }
    show();
    gVorn.xRunModal();
    return -1;
}

int16_t confirmBoxOnEvent(const xcEvent& ev) {
    if (ev.nType == xk_EV_ACTIVATED && (ev.a == 2 || ev.a == 3)) {
        const bool yes = ev.a == 2;
        // Copied before the box closes and the callback runs, because that callback may open
        // another question and overwrite these variables.
        ConfirmCallback callback = gConfirmCallback;
        const bool modal = gConfirmModal != 0, onNo = gConfirmOnNo != 0;
        gDialogStack.xCloseDialog();
        // A modal box leaves the callback to confirmBoxOpen, which runs it once xRunModal has
        // handed back this value; calling it here too would answer twice.
        if (modal) return yes ? kConfirmYes : kConfirmNo;
        if (callback && (yes || onNo)) callback(yes ? 1 : 0);
        return 0;
    }
    dialogStandardEvent(ev);
    return 0;
}

int16_t confirmBoxOpen(const char* title, const char* line1, const char* line2, const char* line3,
                       const char* line4, ConfirmCallback callback, int16_t answerOnNo, int16_t modal) {
    if (!openCommon(kConfirmBoxWindow, confirmBoxOnEvent, confirmBoxOnRefresh, standardHover,
                    dialogStandardNotify, nullptr)) {
        // No window: the preset answer goes through the same callback terms. With yes preset, the
        // callback gets 1 and a modal caller gets kConfirmYes; a non-modal caller still gets 0.
        const bool yes = gConfirmAnswer == kConfirmYes;
        if (callback && (yes || answerOnNo)) callback(yes ? 1 : 0);
        return modal ? gConfirmAnswer : 0;
    }
    // Set only after a successful open and before the loop starts, since the button handler reads
    // all three.
    gConfirmCallback = callback;
    gConfirmOnNo = answerOnNo;
    gConfirmModal = modal;
    setLabel(1, title);
    const char* lines[] = {line1, line2, line3, line4};
    // Lines go to labels 4 to 7; a null line leaves its label untouched.
    for (int i = 0; i < 4; ++i) setLabel(4 + i, lines[i]);
    show();
    if (!modal) return 0;
    int16_t answer = gVorn.xRunModal();
    if (answer != kConfirmYes) answer = kConfirmNo; // a quit while asking is no yes
    if (callback && (answer == kConfirmYes || answerOnNo)) callback(answer == kConfirmYes ? 1 : 0);
    return answer;
}

int16_t textPopupOnEvent(const xcEvent& ev) {
    if (closesPopup(ev)) {
        gDialogStack.xCloseDialog();
    } else if (ev.nType == xk_EV_TIMER) {
        // Timer events go on so that an open popup does not stop the turn timeout check; the rest
        // is swallowed.
        dialogStandardEvent(ev);
    }
    return 0;
}

int16_t helpPopupOnEvent(const xcEvent& ev) {
    return textPopupOnEvent(ev);
}

void textPopupOpen(const char* title, const char* markedUpText, int32_t x, int32_t y) {
    // Both stay -1, which centres the popup, unless both coordinates are usable: x 200 with y -1
    // ignores the 200.
    int32_t px = -1, py = -1;
    // Placed where the item information popup (template 73) would be.
    if (x >= 0 && y >= 0) xPlaceDialogAt(kItemPopupTemplate, x, y, &px, &py);
    if (!openCommon(kTextPopupWindow, textPopupOnEvent, drawOnly, standardHover, dialogStandardNotify,
                    textPopupOnPaint, px, py))
        return;
    setLabel(1, title);
    if (markedUpText) xSetTextBoxText(2, markedUpText);
    show();
}

void helpPopupOpen(const char* title, const char* text, int32_t x, int32_t y) {
    int32_t px = -1, py = -1;
    if (x >= 0 && y >= 0) xPlaceDialogAt(kHelpPopupWindow, x, y, &px, &py);
    if (!openCommon(kHelpPopupWindow, helpPopupOnEvent, drawOnly, helpPopupOnHover, helpPopupOnNotify,
                    nullptr, px, py))
        return;
    setLabel(1, title);
    setLabel(2, text);
    show();
}

bool turnBannerEnabled() {
    return true;
}

void confirmBoxSetAnswer(int16_t answer) {
    // Any value but kConfirmYes is stored as no, so the fallback has just two outcomes.
    gConfirmAnswer = answer == kConfirmYes ? kConfirmYes : kConfirmNo;
}
