/*
 * Turns mouse, key and timer messages into control states and posted events for the top window. A
 * mouse handler stores the view point, converts it to window coordinates, drops controls
 * remembered from a window that is no longer on top, and then hit-tests. A press fills pPressed,
 * pRightPressed or pHeld, and later moves, ticks and the release act on that pointer rather than
 * on whatever lies under the mouse. While one button is down, presses and releases of the other
 * are ignored. Mouse releases and hotkeys share xActivate, so a check box or radio button changes
 * the same way for both.
 */
#include "engine/input_dispatch.h"

#include "engine/control_base.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/state_guard.h"
#include "engine/window_template.h"

xcInput gInput;
xcMouseRouter gSliderRouter;
xcMouseRouter gListRouter;

namespace {

constexpr int32_t kEnter = 13;

void setAndDraw(xcActiveControl* c, uint16_t state) {
    c->xSetState(state);
    c->xDraw();
}

// A pressed control the pointer left shows highlighted, unless disabled or already so.
void showLeft(xcActiveControl* c) {
    if (c->nState != xk_STATE_DISABLED && c->nState != xk_STATE_HIGHLIGHT) c->xSetState(xk_STATE_HIGHLIGHT);
    c->xDraw();
}

// The type test is what makes the downcast valid; null gives null.
xcActiveControl* asActive(xcControl* c) {
    return c && xIsActiveControlType(static_cast<uint32_t>(c->nType)) ? static_cast<xcActiveControl*>(c)
                                                                      : nullptr;
}

} // namespace

int32_t xcInput::xGetModifiers(uint32_t flags) {
    // Flags 12 (shift and control) give 2 + 4 = 6. Bit 1 is never set here, which leaves it free
    // to mark the right button.
    return ((flags & 8) ? 2 : 0) + ((flags & 4) ? 4 : 0);
}

void xcInput::xPost(int16_t type, int32_t a, int32_t b, int32_t x, int32_t y, const xcActiveControl* inside) {
    xcEvent ev;
    // With a control given, the last pair is the point relative to its top left corner: x 120 on a
    // control whose left is 100 gives 20. Without one, the window point is repeated.
    if (inside)
        ev.xSet(type, a, b, x, y, x - inside->xLeft(), y - inside->xTop());
    else
        ev.xSet(type, a, b, x, y, x, y);
    ev.xPost();
}

void xcInput::xPostKeyEvent(int16_t type, int32_t a, int32_t b) {
    xcEvent ev;
    // Events from keys have no pointer position, so every coordinate is -1.
    ev.xSet(type, a, b, -1, -1, -1, -1);
    ev.xPost();
}

// Compares the window ids stored at press and hover time with the top window's, and drops at most
// one pointer per call, in the order held, pressed, hover. With keepStates false, a dropped
// pressed or hovered control also goes back to normal, without being redrawn.
void xcInput::xDropStale(bool keepStates) {
    uint32_t top = gDialogStack.xGetCurrentId();
    if (pHeld && dwPressWindow != top) {
        pHeld = nullptr;
    } else if (pPressed && dwPressWindow != top) {
        if (!keepStates) pPressed->xSetState(xk_STATE_NORMAL);
        pPressed = nullptr;
    } else if (pHover && dwHoverWindow != top) {
        if (!keepStates) pHover->xSetState(xk_STATE_NORMAL);
        pHover = nullptr;
    }
}

xcActiveControl* xcInput::xHitTestControls(int32_t x, int32_t y, int mode) {
    xcDialog* top = gDialogStack.xGetControls();
    if (!top) return nullptr;
    return asActive(top->xFindIf([=](xcControl* c) {
        xcActiveControl* a = asActive(c);
        if (!a || !a->bShown || !a->xContains(x, y)) return false;
        uint16_t s = a->nState;
        // Mode 0 also finds disabled and pressed controls, so its callers have to test the state
        // themselves.
        return mode == 0 || s == xk_STATE_NORMAL || s == xk_STATE_HIGHLIGHT ||
               (mode == 2 && s == xk_STATE_PRESSED);
    }));
}

bool xcInput::xOnMouseMove(int32_t x, int32_t y, uint32_t flags) {
    const xcGuardedStep step("mouse move", static_cast<int32_t>(gDialogStack.xGetCurrentId()));
    nLastX = x;
    nLastY = y;
    int32_t mods = xGetModifiers(flags);
    gDialogStack.xToLocal(&x, &y);
    // While a control is held with the right button, moves are only reported; no highlight
    // changes.
    if (pRightPressed) {
        gDialogStack.xHover(x, y, mods);
        xPost(xk_EV_MOUSEMOVE, 0, mods, x, y, nullptr);
        return true;
    }
    gDialogStack.xHover(x, y, mods);
    xDropStale(true);
    if (pHeld) {
        // The modifiers of the press are merged in, so a drag with the right button (1) and shift
        // (4) reports 5.
        xPost(xk_EV_HELDDRAG, pHeld->nId, nPressModifiers | mods, x, y, pHeld);
        // The stored point follows the drag so that the auto-repeat in xOnTimerTick reports the
        // latest position, not the original one.
        nPressX = x;
        nPressY = y;
        return true;
    }
    xPost(xk_EV_MOUSEMOVE, 0, mods, x, y, nullptr);
    xcActiveControl* hit = xHitTestControls(x, y, 0);
    if (hit) {
        // A pressed control keeps the mouse until release: no other control lights up, and this
        // one switches between pressed and highlighted as the pointer returns to it or leaves it.
        if (pPressed) {
            if (hit == pPressed) {
                if (pPressed->nState != xk_STATE_PRESSED) setAndDraw(pPressed, xk_STATE_PRESSED);
            } else {
                showLeft(pPressed);
            }
            return true;
        }
        // A control that is already highlighted gets no second hover event while the pointer moves
        // about on it.
        if (hit->nState != xk_STATE_NORMAL) return false;
        // The old control is set back and event id 0 is posted before the new control's own hover
        // event, so a listener sees the leave before the enter.
        if (pHover && pHover->nState != xk_STATE_NORMAL && pHover->nState != xk_STATE_DISABLED) {
            setAndDraw(pHover, xk_STATE_NORMAL);
            pHover = nullptr;
            xPost(xk_EV_HOVER, 0, mods, x, y, nullptr);
        }
        // An edit field is neither highlighted nor remembered as pHover, but its hover event is
        // still posted.
        if (hit->nType != static_cast<int32_t>(xk_CTL_EDITFIELD)) {
            setAndDraw(hit, xk_STATE_HIGHLIGHT);
            pHover = hit;
            dwHoverWindow = gDialogStack.xGetCurrentId();
        }
        xPost(xk_EV_HOVER, hit->nId, mods, x, y, hit);
        return true;
    }
    if (pPressed) {
        showLeft(pPressed);
        return true;
    }
    if (pHover) {
        if (pHover->nState == xk_STATE_NORMAL) return true;
        // Only a highlighted control is set back, so one that was disabled under the pointer stays
        // disabled.
        if (pHover->nState == xk_STATE_HIGHLIGHT) pHover->xSetState(xk_STATE_NORMAL);
        pHover->xDraw();
        pHover = nullptr;
        xPost(xk_EV_HOVER, 0, mods, x, y, nullptr);
        return true;
    }
    return false;
}

bool xcInput::xOnLButtonDown(int32_t x, int32_t y, uint32_t flags) {
    const xcGuardedStep step("left press", static_cast<int32_t>(gDialogStack.xGetCurrentId()));
    nLastX = x;
    nLastY = y;
    if (bRightDown) return false;
    if (pRightPressed) return true;
    gDialogStack.xToLocal(&x, &y);
    xDropStale(false);
    bLeftDown = 1;
    xcActiveControl* hit = xHitTestControls(x, y, 0);
    if (!hit) return false;
    // A disabled or already pressed control swallows the press: the message counts as taken, but
    // nothing is posted.
    if (hit->nState == xk_STATE_PRESSED || hit->nState == xk_STATE_DISABLED) return true;
    // An edit field takes the focus at the press itself. It never becomes pPressed, so the release
    // does nothing to it.
    if (hit->nType == static_cast<int32_t>(xk_CTL_EDITFIELD)) {
        hit->xFocus();
        return true;
    }
    // Must be set before pHeld or pPressed is used again, because xDropStale compares it with the
    // top window and would drop the new press.
    dwPressWindow = gDialogStack.xGetCurrentId();
    if (hit->nType == static_cast<int32_t>(xk_CTL_HOLDAREA)) {
        xHold(hit, 0, xGetModifiers(flags), x, y);
        return true;
    }
    setAndDraw(hit, xk_STATE_PRESSED);
    pPressed = hit;
    return true;
}

// The second press of a double click arrives as this message in place of a plain press. Passing it
// on keeps fast clicking from losing every second click.
bool xcInput::xOnLButtonDblClk(int32_t x, int32_t y, uint32_t flags) {
    if (bRightDown) {
        nLastX = x;
        nLastY = y;
        return false;
    }
    return xOnLButtonDown(x, y, flags);
}

bool xcInput::xOnLButtonUp(int32_t x, int32_t y, uint32_t flags) {
    const xcGuardedStep step("left release", static_cast<int32_t>(gDialogStack.xGetCurrentId()));
    nLastX = x;
    nLastY = y;
    if (bRightDown) return false;
    bLeftDown = 0;
    if (pRightPressed) return true;
    int32_t mods = xGetModifiers(flags);
    gDialogStack.xToLocal(&x, &y);
    xDropStale(false);
    // The release goes to the held control wherever the pointer is, so the relative point can be
    // negative or beyond its size.
    if (pHeld) {
        xPost(xk_EV_HELDRELEASE, pHeld->nId, nPressModifiers | mods, x, y, pHeld);
        pHeld = nullptr;
        return true;
    }
    xcActiveControl* hit = xHitTestControls(x, y, 0);
    uint16_t newState = xk_STATE_NORMAL;
    // Only a release on the control that took the press activates it. Released elsewhere, the
    // control just returns to normal, which lets the player cancel a click by dragging away.
    if (hit && hit == pPressed) {
        xActivate(hit, mods, x, y, true);
        newState = xk_STATE_HIGHLIGHT;
    }
    if (!pPressed) return false;
    if (pPressed->nState != newState) setAndDraw(pPressed, newState);
    pPressed = nullptr;
    return true;
}

bool xcInput::xOnRButtonDown(int32_t x, int32_t y, uint32_t flags) {
    const xcGuardedStep step("right press", static_cast<int32_t>(gDialogStack.xGetCurrentId()));
    nLastX = x;
    nLastY = y;
    if (bLeftDown) return false;
    bRightDown = 1;
    gDialogStack.xToLocal(&x, &y);
    xDropStale(false);
    xcActiveControl* hit = xHitTestControls(x, y, 0);
    if (!hit) return false;
    int32_t mods = xGetModifiers(flags);
    // A disabled hold area is not held; it falls through to the plain right press below.
    if (hit->nType == static_cast<int32_t>(xk_CTL_HOLDAREA) && hit->nState != xk_STATE_DISABLED) {
        dwPressWindow = gDialogStack.xGetCurrentId();
        xHold(hit, 1, mods, x, y);
        return true;
    }
    // A right press changes no control state and activates nothing; it only posts a press and
    // later a release event.
    pRightPressed = hit;
    xPost(xk_EV_RPRESS, hit->nId, mods, x, y, hit);
    return true;
}

bool xcInput::xOnRButtonUp(int32_t x, int32_t y, uint32_t flags) {
    const xcGuardedStep step("right release", static_cast<int32_t>(gDialogStack.xGetCurrentId()));
    nLastX = x;
    nLastY = y;
    if (bLeftDown) return false;
    bRightDown = 0;
    int32_t mods = xGetModifiers(flags);
    gDialogStack.xToLocal(&x, &y);
    xDropStale(false);
    if (pHeld) {
        // The modifiers hold only bits 2 and 4, so adding 1 sets the right button bit: shift gives
        // 4 + 1 = 5.
        xPost(xk_EV_HELDRELEASE, pHeld->nId, mods + 1, x, y, pHeld);
        pHeld = nullptr;
        return true;
    }
    if (pRightPressed) {
        xPost(xk_EV_RRELEASE, pRightPressed->nId, mods, x, y, pRightPressed);
        pRightPressed = nullptr;
        return true;
    }
    return false;
}

bool xcInput::xOnTimerTick(uint32_t flags) {
    const xcGuardedStep step("input tick", static_cast<int32_t>(gDialogStack.xGetCurrentId()));
    int32_t mods = xGetModifiers(flags);
    // Works from the last stored mouse point, so hovering is also updated while the mouse rests.
    int32_t x = nLastX, y = nLastY;
    gDialogStack.xToLocal(&x, &y);
    gDialogStack.xHover(x, y, mods);
    if (pFocused) {
        // The counter runs from 0 to 3, so the caret is drawn on every fourth tick, that is every
        // 400 ms.
        if (nCaretCounter == 3) {
            nCaretCounter = 0;
            pFocused->xDrawCaret(true);
        } else {
            ++nCaretCounter;
        }
    }
    if (!pHeld) return false;
    // The counter carries over between holds: the first repeat comes 100 to 400 ms after the press.
    if (nRepeatCounter != 3) {
        ++nRepeatCounter;
        return false;
    }
    nRepeatCounter = 0;
    // The point is that of the press or of the latest drag, not the current mouse point.
    xPost(xk_EV_HELDREPEAT, pHeld->nId, nPressModifiers | mods, nPressX, nPressY, pHeld);
    return true;
}

// Both states are drawn one after the other, and the control ends as normal even if it was
// highlighted before.
void xcInput::xFlash(xcActiveControl* c) {
    setAndDraw(c, xk_STATE_PRESSED);
    setAndDraw(c, xk_STATE_NORMAL);
}

// The caller sets dwPressWindow first. The press modifiers are kept because drags, repeats and a
// left release merge them into their events.
void xcInput::xHold(xcActiveControl* c, int16_t pressModifiers, int32_t mods, int32_t x, int32_t y) {
    pHeld = c;
    nPressModifiers = pressModifiers;
    xPost(xk_EV_HELDPRESS, c->nId, mods + pressModifiers, x, y, c);
    nPressX = x;
    nPressY = y;
}

void xcInput::xActivate(xcActiveControl* c, int32_t mods, int32_t x, int32_t y, bool byMouse) {
    auto post = [&](int16_t type, int32_t b) {
        if (byMouse)
            xPost(type, c->nId, b, x, y, c);
        else
            xPostKeyEvent(type, c->nId, b);
    };
    if (c->nType == static_cast<int32_t>(xk_CTL_CHECKBOX)) {
        c->xSetChecked(c->xGetChecked() ? 0 : 1);
        // The state is read back after the change, so the event carries the new value: 1 for a box
        // just checked, 0 for one just cleared.
        post(xk_EV_CHECKED, c->xGetChecked());
    } else if (c->nType == static_cast<int32_t>(xk_CTL_RADIO)) {
        // Choosing a radio button that is already checked changes nothing and posts nothing.
        if (!c->xGetChecked()) {
            c->xSetChecked(1);
            post(xk_EV_RADIO, 1);
        }
    } else {
        post(xk_EV_ACTIVATED, byMouse ? mods : 0);
    }
}

bool xcInput::xActivateByKey(xcActiveControl* c) {
    xActivate(c, 0, -1, -1, false);
    xFlash(c);
    return true;
}

// The focused edit field is asked first, so typing a letter into it cannot trigger a hotkey. Enter
// then looks for a default button, and hotkeys come last. Without a top window no control is asked
// at all.
bool xcInput::xOnKey(int32_t key) {
    xcDialog* top = gDialogStack.xGetControls();
    if (!top) return false;
    if (pFocused && pFocused->xOnKey(key)) return true;
    // Hidden, disabled and pressed controls do not react to keys.
    auto ready = [](const xcActiveControl* a) {
        return a->bShown && (a->nState == xk_STATE_NORMAL || a->nState == xk_STATE_HIGHLIGHT);
    };
    if (key == kEnter) {
        auto* def = static_cast<xcActiveControl*>(top->xFindIf([&](xcControl* c) {
            uint32_t type = static_cast<uint32_t>(c->nType);
            // Limiting the search to the three button types is what makes the casts here valid.
            if (type != xk_CTL_BITMAPBUTTON && type != xk_CTL_TEXTBUTTON && type != xk_CTL_LABELBUTTON)
                return false;
            auto* a = static_cast<xcActiveControl*>(c);
            return a->bDefault && ready(a);
        }));
        // When no default button is ready, Enter is not used up and can still match a hotkey of
        // 13.
        if (def) {
            xPostKeyEvent(xk_EV_ACTIVATED, def->nId, 0);
            xFlash(def);
            return true;
        }
    }
    xcActiveControl* hot = asActive(top->xFindIf([&](xcControl* c) {
        xcActiveControl* a = asActive(c);
        // A hotkey of 0 means none and must not match a key code of 0.
        return a && a->nHotkey != 0 && a->nHotkey == key && ready(a);
    }));
    return hot ? xActivateByKey(hot) : false;
}

void xcInput::xRouteKey(int32_t key) {
    const xcGuardedStep step("key", static_cast<int32_t>(gDialogStack.xGetCurrentId()), key, -1, "code");
    // The first taker ends the route, so the key event is posted only when neither a control nor a
    // slider used the key.
    if (xOnKey(key)) return;
    if (pfnSliderKey && pfnSliderKey(key)) return;
    // The list controls use no keys.
    xPostKeyEvent(xk_EV_KEY, key, 0);
}

// Forgets the controls without touching their states, so it does not matter whether they still
// exist. The button flags and both counters keep their values.
void xcInput::xReset() {
    pHover = pPressed = pRightPressed = pHeld = pFocused = nullptr;
    dwHoverWindow = dwPressWindow = 0;
}

// Unlike xClearFocus, this tells the field before forgetting it, so the field must still exist.
void xcInput::xDropFocus() {
    if (pFocused) pFocused->xUnfocus();
    pFocused = nullptr;
}

void xcInput::xSelectRadioById(int32_t id) {
    xcDialog* top = gDialogStack.xGetControls();
    if (!top) return;
    // Only type and id count, so a hidden or disabled radio button can be selected too.
    xcControl* radio = top->xFindIf(
        [id](xcControl* c) { return c->nType == static_cast<int32_t>(xk_CTL_RADIO) && c->nId == id; });
    if (radio) static_cast<xcActiveControl*>(radio)->xSetChecked(1);
}

void xcInput::xUncheckRadioGroup(int32_t group) {
    xcDialog* top = gDialogStack.xGetControls();
    if (!top) return;
    top->xForEach([group](xcControl* c) {
        if (c->nType != static_cast<int32_t>(xk_CTL_RADIO)) return;
        auto* r = static_cast<xcActiveControl*>(c);
        // Only buttons that were checked are cleared and redrawn; the rest of the group is left
        // alone.
        if (r->xGetGroup() == group && r->xGetChecked()) {
            r->xSetChecked(0);
            r->xDraw();
        }
    });
}
