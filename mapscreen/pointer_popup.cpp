/*
 * Runs a popup from two entry points that share PointerPopup. Hovering finds the control under the
 * pointer, keeps it in nHovered and updates highlight, help line and cursor; the event handler
 * later reads nHovered to decide what a button release runs. The arming state decides between
 * running, closing and staying open.
 */
#include "mapscreen/pointer_popup.h"

#include "dialogs/dialog_conventions.h"
#include "dialogs/framed_pictures.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "mapscreen/turn_timer.h"

void closePointerPopup() {
    gDialogStack.xCloseDialog();
}

void pointerPopupEvent(PointerPopup& p, const xcEvent& ev) {
    switch (ev.nType) {
    case xk_EV_TIMER:
        // A turn timeout takes precedence, and the arming clock does not tick then.
        if (!checkTurnTimeout()) popupMenuTick(p.arming);
        break;
    case xk_EV_HOVER:
        p.nHovered = ev.a;
        break;
    case xk_EV_MOUSEMOVE:
    case xk_EV_HELDDRAG:
        // popupMenuMoved runs for held drags too, because it stands first in the condition; the
        // callback is for plain moves only.
        if (popupMenuMoved(p.arming) && ev.nType == xk_EV_MOUSEMOVE && p.pfnMoved) p.pfnMoved();
        break;
    case xk_EV_HELDRELEASE:
        // Neither callback is tested for null here, so both must be set; only pfnMoved is
        // optional.
        if (p.pfnEnabled(ev.a)) p.pfnRun(ev.a);
        break;
    case xk_EV_LBUTTON:
    case xk_EV_RBUTTON: {
        if (ev.a != 0) break;
        // Copied first, so the id that was tested is the id that runs.
        const int32_t under = p.nHovered;
        switch (popupMenuReleased(p.arming, under > 0 && p.pfnEnabled(under))) {
        case MenuRelease::Run:
            p.pfnRun(under);
            break;
        case MenuRelease::Close:
            closePointerPopup();
            break;
        case MenuRelease::Arm:
            break;
        }
        break;
    }
    case xk_EV_KEY:
        if (!dialogScreenshotKey(ev)) closePointerPopup();
        break;
    default:
        break;
    }
}

namespace {

bool listed(const int32_t* buttons, int32_t id) {
    for (; *buttons; ++buttons)
        if (*buttons == id) return true;
    return false;
}

} // namespace

void pointerPopupHover(PointerPopup& p, int32_t x, int32_t y, const int32_t* buttons, int32_t helpLabel) {
    if (updateTimeoutCursor()) return;
    const int32_t under = xGetControlAt(x, y, 0);
    // The cast gives null for a control of another kind, which then counts as not enabled.
    auto* c = under ? dynamic_cast<xcActiveControl*>(gDialogStack.xFindControl(under)) : nullptr;
    const bool enabled = c && c->nState != xk_STATE_DISABLED;
    const int32_t hovered = enabled && listed(buttons, under) ? under : 0;
    // nUnder is compared as well, because moving between two disabled buttons leaves hovered at 0
    // while the help text must change.
    if (hovered != p.nHovered || under != p.nUnder) {
        const int32_t old = p.nHovered;
        p.nHovered = hovered;
        p.nUnder = under;
        // Both the old and the new button need redrawing, one to lose the highlight and one to
        // gain it.
        if (old) xMarkControlDirty(old);
        if (hovered) xMarkControlDirty(hovered);
        if (hovered || (c && !enabled)) {
            xSetLabelText(helpLabel, c->szHelpText);
            xSetLabelColours(helpLabel, enabled ? 15 : 23, 10, 10);
        } else {
            xSetLabelText(helpLabel, "");
        }
        gDialogStack.xDrawDirty();
    }
    // Follows enabled, not hovered, so an enabled control outside the list also gets the button
    // cursor.
    setCursorType(enabled ? kCursorOverButton : kCursorPointer);
}

void drawPopupIcon(const PointerPopup& p, int32_t button, int32_t icon, int32_t x, int32_t y) {
    drawButtonIcon(icon, x, y, p.nHovered == button ? 1 : 0, button);
}
