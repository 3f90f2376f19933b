/*
 * Passes window messages on to the engine. Mouse handlers store position and flags in globals,
 * which the timer reads later for hovering and held buttons. The first timer tick starts the
 * engine; until then input is noted but not routed. A button is offered to the slider router, the
 * list router and gInput in turn, and if none takes it, it is posted as an xcEvent.
 */
#include "shell/kelvarn_view.h"

#include "engine/anim_cursor.h"
#include "engine/application.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/input_dispatch.h"
#include "engine/screen.h"
#include "engine/timer.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/message_box.h"
#include "shell/init_errors.h"
#include "shell/key_table.h"
#include "shell/shell_state.h"

#include <cstring>

namespace {
constexpr uint32_t kShiftFlag = 4, kControlFlag = 8;
constexpr uint32_t kDoubleClickMs = 400;
} // namespace

bool CKelvarnView::OnInitialUpdate() {
    gScreen = new xcScreen(gScreenWidth, gScreenHeight);
    if (!gScreen->xIsValid()) {
        delete gScreen;
        gScreen = nullptr;
        platform::showMessageBox("Message...", "Error initializing DirectDraw");
        gVorn.xPostQuit(0);
        return false;
    }
    // The app's pump delivers no ticks until this is set, so the engine never starts without a
    // valid screen.
    bTimerStarted = true;
    return true;
}

// Each press becomes the base for the next: presses at 1000, 1300 and 1500 give false, true, true.
// Gaps of 0 ms or of 400 ms and more are no double click, and gHadPress keeps the first press from
// being measured against nothing.
bool CKelvarnView::xIsDoubleClick(uint32_t now) {
    bool dbl = false;
    if (gHadPress) {
        uint32_t since = platform::msElapsed(now, gLastPressTime);
        dbl = since >= 1 && since < kDoubleClickMs;
    }
    gHadPress = true;
    gLastPressTime = now;
    return dbl;
}

void CKelvarnView::xStoreMouse(int32_t x, int32_t y, uint32_t flags) {
    gMouseX = x;
    gMouseY = y;
    gMouseFlags = flags;
}

void CKelvarnView::xPostButton(int16_t type, int32_t pressed, int32_t x, int32_t y) {
    xcEvent ev;
    ev.xSet(type, pressed, 0, x, y, x, y);
    ev.xPost();
}

void CKelvarnView::xRouteButton(bool right, bool down, int32_t x, int32_t y, uint32_t flags, bool dbl) {
    if (!bEngineStarted) return;
    // A router without the needed function counts as not having taken the button.
    auto routed = [&](const xcMouseRouter& r, bool listDbl) {
        return down ? r.pfnPress && r.pfnPress(x, y, listDbl, right)
                    : r.pfnRelease && r.pfnRelease(x, y, right);
    };
    // Sliders are never told of a double click; lists are.
    if (routed(gSliderRouter, false) || routed(gListRouter, dbl)) return;
    bool taken;
    if (right)
        taken = down ? gInput.xOnRButtonDown(x, y, flags) : gInput.xOnRButtonUp(x, y, flags);
    else if (down)
        taken = dbl ? gInput.xOnLButtonDblClk(x, y, flags) : gInput.xOnLButtonDown(x, y, flags);
    else
        taken = gInput.xOnLButtonUp(x, y, flags);
    if (!taken) xPostButton(right ? xk_EV_RBUTTON : xk_EV_LBUTTON, down ? 1 : 0, x, y);
}

void CKelvarnView::OnLButtonDown(int32_t x, int32_t y, uint32_t flags) {
    xStoreMouse(x, y, flags);
    bool dbl = xIsDoubleClick(platform::msClock());
    xRouteButton(false, true, x, y, flags, dbl);
}

void CKelvarnView::OnLButtonUp(int32_t x, int32_t y, uint32_t flags) {
    xStoreMouse(x, y, flags);
    xRouteButton(false, false, x, y, flags, false);
}

void CKelvarnView::OnRButtonDown(int32_t x, int32_t y, uint32_t flags) {
    xStoreMouse(x, y, flags);
    // Right presses skip xIsDoubleClick, so they neither count as double nor disturb the timing of
    // left ones.
    xRouteButton(true, true, x, y, flags, false);
}

void CKelvarnView::OnRButtonUp(int32_t x, int32_t y, uint32_t flags) {
    xStoreMouse(x, y, flags);
    xRouteButton(true, false, x, y, flags, false);
}

void CKelvarnView::OnMouseMove(int32_t x, int32_t y, uint32_t flags) {
    xStoreMouse(x, y, flags);
    if (!bEngineStarted) return;
    // The first router to take the move ends it, so a slider being dragged keeps the list and
    // gInput from seeing it.
    if (gSliderRouter.pfnMove && gSliderRouter.pfnMove(x, y)) return;
    if (gListRouter.pfnMove && gListRouter.pfnMove(x, y)) return;
    gInput.xOnMouseMove(x, y, flags);
}

void CKelvarnView::xStartEngine() {
    // Set before the hook: should the hook pump messages, a tick arriving inside it cannot start
    // the game a second time.
    bEngineStarted = true;
    int16_t result = hooks.pfnInitGame ? hooks.pfnInitGame() : 0;
    if (!result) return;
    if (!gAppActive) {
        platform::showMessageBox("Message...", "Error initializing VORN");
    } else {
        xcInitError err = xWordInitError(result);
        if (!gVorn.xGetStartMissing().empty()) err.sMessage += "\n\nMissing: " + gVorn.xGetStartMissing();
        platform::showMessageBox(err.sCaption.c_str(), err.sMessage.c_str());
    }
    // The nonzero start result becomes the program's exit code, once the message box has returned.
    gVorn.xPostQuit(result);
}

void CKelvarnView::OnTimer(uint32_t timerId) {
    if (timerId == kTimerId && !bEngineStarted) {
        xStartEngine();
        return;
    }
    // The app passes kTimerId on each tick, so work is done here only while gTimer.dwTimerId
    // equals it.
    if (!gAppActive || timerId != gTimer.dwTimerId) return;
    int32_t x = 0, y = 0;
    platform::input().mousePosition(x, y);
    // The globals keep the screen position; they are stored before xToLocal changes x and y in
    // place.
    gMouseX = x;
    gMouseY = y;
    gDialogStack.xToLocal(&x, &y);
    gDialogStack.xHover(x, y, xcInput::xGetModifiers(gMouseFlags));
    // A slider that uses the tick ends it here, before the input and engine timers run.
    if (gSliderRouter.pfnTick && gSliderRouter.pfnTick()) return;
    gInput.xOnTimerTick(gMouseFlags);
    gTimer.xOnTimer();
}

void CKelvarnView::OnKeyDown(uint32_t vk) {
    if (vk == platform::vk::Shift) gMouseFlags |= kShiftFlag;
    if (vk == platform::vk::Control) gMouseFlags |= kControlFlag;
    if (!bEngineStarted) return;
    // A zero code means the key has no engine code; text arrives separately through OnChar.
    if (int32_t code = xEngineKeyCode(vk)) gInput.xRouteKey(code);
}

void CKelvarnView::OnKeyUp(uint32_t) {
    gMouseFlags &= ~(kShiftFlag | kControlFlag);
}

void CKelvarnView::OnChar(uint32_t character) {
    if (bEngineStarted) gInput.xRouteKey(static_cast<int32_t>(character));
}

void CKelvarnView::OnPaint() {
    if (!gAppActive || !gScreen) return;
    {
        // The block ends the screen access before the dialogs draw. A pixel is one byte, so
        // gScreenWidth bytes clear a row.
        xcScreenAccess access(0, 0, gScreenWidth, gScreenHeight);
        if (access)
            for (int32_t row = 0; row < gScreenHeight; ++row) std::memset(access.xRow(row), 0, gScreenWidth);
    }
    // Goes from level 0 upwards, so the top dialog is repainted last.
    for (int16_t level = 0; level < gDialogStack.nCount; ++level) gDialogStack.xRepaintLevel(level);
    gDialogStack.xRepaintBackground(nullptr);
    gDialogStack.xMarkAllDirty();
    gDialogStack.xDrawDirty();
    gDialogStack.xNotify(7);
}
