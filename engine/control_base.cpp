/*
 * Answers the geometry questions asked of a control and moves active controls between states and
 * between shown and hidden. Changes here only set flags and post events; drawing follows later
 * from bDirty, except that hiding repaints the background at once. The installed control factory
 * is also held here.
 */
#include "engine/control_base.h"

#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/input_dispatch.h"

#include <cstring>

#include <algorithm>

namespace {
xControlFactory gFactory = nullptr;

bool within(int32_t v, int32_t a, int32_t b) {
    return v >= std::min(a, b) && v <= std::max(a, b);
}
} // namespace

bool xcControl::xContains(int32_t x, int32_t y) const {
    return within(x, x1, x2) && within(y, y1, y2);
}

bool xcControl::xIsInsideRect(int32_t rx1, int32_t ry1, int32_t rx2, int32_t ry2) const {
    return within(x1, rx1, rx2) && within(x2, rx1, rx2) && within(y1, ry1, ry2) && within(y2, ry1, ry2);
}

// A control from (10, 10) to (20, 20) and a rectangle from (0, 12) to (30, 14) cross, yet the
// result is false.
bool xcControl::xOverlaps(int32_t rx1, int32_t ry1, int32_t rx2, int32_t ry2) const {
    return xIsInsideRect(rx1, ry1, rx2, ry2) || xContains(rx1, ry1) || xContains(rx2, ry1) ||
           xContains(rx1, ry2) || xContains(rx2, ry2);
}

// Setting the same state on a hidden control still shows it and can post the event again.
void xcActiveControl::xSetState(uint16_t state) {
    if (state == nState && bShown) return;
    nState = state;
    bShown = 1;
    bDirty = 1;
    if (state == xk_STATE_NORMAL || state == xk_STATE_PRESSED) {
        xcEvent ev;
        ev.xSet(state == xk_STATE_NORMAL ? xk_EV_STATENORMAL : xk_EV_STATEPRESSED, nId, 0, 0, 0, 0, 0);
        ev.xPost();
    }
}

void xcActiveControl::xShow() {
    if (bShown) return;
    bShown = bDirty = bVisible = 1;
}

void xcActiveControl::xHide() {
    if (!bShown) return;
    if (gInput.pFocused == this) gInput.xDropFocus(); // no caret is left where it was
    // Width and height extend from the smaller corner, hence xLeft and xTop rather than x1 and y1.
    gDialogStack.xRepaintArea(xLeft(), xTop(), nWidth, nHeight);
    bShown = bDirty = 0;
    // A hidden control takes no press: the pointer's next move finds what is under it now.
    for (xcActiveControl** held : {&gInput.pHover, &gInput.pPressed, &gInput.pRightPressed})
        if (*held == this) *held = nullptr;
}

void xcActiveControl::xGetHelpTexts(char* title, char* text) const {
    if (title) std::memcpy(title, szHelpTitle, sizeof szHelpTitle);
    if (text) std::memcpy(text, szHelpText, sizeof szHelpText);
}

void xSetControlFactory(xControlFactory factory) {
    gFactory = factory;
}
// Null until a factory has been installed.
xControlFactory xGetControlFactory() {
    return gFactory;
}
