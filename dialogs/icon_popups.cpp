/*
 * Gives popups made of icon commands their common behaviour: mouse and key events become an
 * action, and the highlight and help line follow the pointer. The owner passes the same IconPopup
 * to each call, as it carries the arming, the hovered command and the help font between them.
 * iconPopupEvent only reports what to do; running the command or closing the popup is left to the
 * caller. iconPopupHover records the command under the pointer, and iconPopupRow reads it to pick
 * the icon to draw.
 */
#include "dialogs/icon_popups.h"

#include "dialogs/dialog_conventions.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/font.h"
#include "engine/label.h"
#include "mapscreen/turn_timer.h"

namespace {

constexpr int16_t kCommandHelpColour = 15, kOtherHelpColour = 23;
constexpr int32_t kHelpMargin = 6, kSmallFont = 4;

// The cast gives null both for a missing control and for one of another type, so either counts as
// not enabled.
bool enabledAt(int32_t id) {
    auto* c = dynamic_cast<xcActiveControl*>(gDialogStack.xFindControl(id));
    return c && c->bShown && c->nState != xk_STATE_DISABLED;
}

void showHelp(IconPopup& p, int32_t id, int16_t colour) {
    auto* c = dynamic_cast<xcActiveControl*>(gDialogStack.xFindControl(id));
    char title[17] = {}, text[65] = {};
    if (c) c->xGetHelpTexts(title, text);
    xSetLabelColours(p.nStatusLabel, colour, 0, 0);
    // The help line stays inside the popup, so each text repaints the last and closing the popup
    // restores all of it: the small letters where the text is wide, cut at a word where even they are.
    auto* label = dynamic_cast<xcLabel*>(gDialogStack.xFindControl(p.nStatusLabel));
    const auto* window = dynamic_cast<const xcModalDialog*>(gDialogStack.xGetControls());
    if (!label || !window) {
        xSetLabelText(p.nStatusLabel, text);
        return;
    }
    // The label's own font is kept before nFont can be changed below. Without it, one wide text
    // would leave all later ones in the small font.
    if (p.nStatusFont == 0) p.nStatusFont = label->nFont;
    // The margin is taken off both sides: a window 200 wide leaves 188 for the text.
    const int32_t width = window->nWidth - 2 * kHelpMargin;
    const int32_t font = gFontManager.xTextWidth(text, p.nStatusFont) <= width ? p.nStatusFont : kSmallFont;
    if (label->nFont != font) {
        label->xSetText(""); // the old text's area repainted in the font it was drawn in
        label->xDraw();
        label->nFont = font;
    }
    label->xSetText(gFontManager.xFitText(text, width, font).c_str());
}

} // namespace

IconPopupAction iconPopupEvent(IconPopup& p, const xcEvent& ev, int32_t& command) {
    // command stays 0 unless the action is Run.
    command = 0;
    switch (ev.nType) {
    case xk_EV_MOUSEMOVE:
    case xk_EV_HELDDRAG:
        popupMenuMoved(p.arming);
        return IconPopupAction::None;
    case xk_EV_KEY:
        return dialogScreenshotKey(ev) ? IconPopupAction::None : IconPopupAction::Close;
    case xk_EV_TIMER:
        dialogStandardEvent(ev);
        return IconPopupAction::None;
    case xk_EV_HELDRELEASE:
        // A drag let go on a disabled or hidden control closes the popup, as does one let go on
        // nothing.
        if (!enabledAt(ev.a)) return IconPopupAction::Close;
        command = ev.a;
        return IconPopupAction::Run;
    case xk_EV_RRELEASE:
    case xk_EV_LBUTTON:
    case xk_EV_RBUTTON: {
        // A button event that names a control does nothing here; a right release goes on whether
        // it names one or not.
        if (ev.nType != xk_EV_RRELEASE && ev.a != 0) return IconPopupAction::None;
        // A right release after a press on a control comes in window points, the others in screen points.
        int32_t x = ev.c, y = ev.d;
        if (ev.nType != xk_EV_RRELEASE) gDialogStack.xToLocal(&x, &y);
        const int32_t under = xGetControlAt(x, y, 2);
        // A disabled control under the point is passed on as no command, so it cannot be run.
        switch (popupMenuReleased(p.arming, under != 0 && enabledAt(under))) {
        case MenuRelease::Run:
            command = under;
            return IconPopupAction::Run;
        case MenuRelease::Close:
            return IconPopupAction::Close;
        case MenuRelease::Arm:
            return IconPopupAction::None;
        }
        return IconPopupAction::None;
    }
    default:
        return IconPopupAction::None;
    }
}

void iconPopupHover(IconPopup& p, int32_t x, int32_t y) {
    // While this returns true, the highlight and the help text stay as they were.
    if (updateTimeoutCursor()) return;
    const int32_t under = xGetControlAt(x, y, 1);
    const int32_t old = p.nHovered;
    if (under && p.pfnIsCommand && p.pfnIsCommand(under)) {
        // The icons and help are redone only when the command changes, not on each move within one
        // icon.
        if (under != old) {
            p.nHovered = under;
            if (old) xMarkControlDirty(old);
            xMarkControlDirty(under);
            showHelp(p, under, kCommandHelpColour);
        }
        setCursorType(kCursorOverButton);
    } else {
        // nHovered is cleared before the redraw, so iconPopupRow gives the old command its plain
        // row.
        p.nHovered = 0;
        if (old) xMarkControlDirty(old);
        const int32_t any = xGetControlAt(x, y, 0);
        if (any && !under)
            showHelp(p, any, kOtherHelpColour);
        else
            xSetLabelText(p.nStatusLabel, "");
        setCursorType(kCursorPointer);
    }
    gDialogStack.xDrawDirty();
}

int32_t iconPopupRow(const IconPopup& p, int32_t id) {
    return p.nHovered == id ? 1 : 0;
}

void iconPopupPlace(int32_t window, int16_t x, int16_t y, int32_t& px, int32_t& py) {
    px = py = -1;
    if (x >= 0 && y >= 0) xPlaceDialogAt(window, x, y, &px, &py);
}

void iconPopupNotify(int32_t code) {
    if (code == xk_NOTIFY_OPENED) gDialogStack.xDrawShadow();
    if (code == xk_NOTIFY_UNCOVERED) {
        gDialogStack.xRefresh();
        gDialogStack.xDrawDirty();
    }
}
