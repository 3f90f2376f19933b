/*
 * Edits gCombatOptions in place: each check, radio or slider event changes the live value at once.
 * combatOptionsOpen therefore copies the settings before the dialog opens, and Cancel restores
 * that copy. OK saves to the file, closes the dialog and then shares the settings. On a machine
 * that is not the host the controls are disabled and their events ignored.
 */
#include "rules/combat_options_window.h"

#include <algorithm>

#include "dialogs/dialog_conventions.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "rules/combat_options.h"
#include "rules/preference_rules.h"
#include "world/game_messages.h"

namespace {

// Each group's ids run without gaps, since the code adds a value or an index to the first id.
enum : int32_t {
    kStartPause = 2, // 2-5
    kEndPause = 9,   // 9-12
    kFirstShow = 15, // 15-20: bytes 1-6
    kFlag0 = 22,
    kDelay = 23,
    kOk = 26,
    kCancel = 27,
};

CombatOptions gOpenedWith; // Cancel puts these back

bool hostOrAlone() {
    return xGetNetPlayerIndex() == 0;
}

uint8_t* showByte(CombatOptions& o, int32_t id) {
    // The order must match controls 15-20: id 17 gives index 2, the human against neutral flag.
    // Other ids give null.
    uint8_t* bytes[6] = {&o.bShowHumanHuman,    &o.bShowHumanComputer,    &o.bShowHumanNeutral,
                         &o.bShowComputerHuman, &o.bShowComputerComputer, &o.bShowComputerNeutral};
    return id >= kFirstShow && id < kFirstShow + 6 ? bytes[id - kFirstShow] : nullptr;
}

void showValues() {
    CombatOptions& o = gCombatOptions;
    xSelectRadio(kStartPause + o.nStartPause);
    xSelectRadio(kEndPause + o.nEndPause);
    for (int32_t id = kFirstShow; id < kFirstShow + 6; ++id) xSetCheck(id, *showByte(o, id) ? 1 : 0);
    xSetCheck(kFlag0, o.bFlag0 ? 1 : 0);
    // The slider runs opposite to the delay, so a larger position means a faster replay: delay 6
    // sits at position 4.
    xSetSliderPos(kDelay, kCombatDelayMax - o.nEventDelay);
}

int16_t combatOptionsOnEvent(const xcEvent& ev) {
    if (dialogStandardEvent(ev)) return 0;
    CombatOptions& o = gCombatOptions;
    const int32_t id = ev.a;
    switch (ev.nType) {
    case xk_EV_ACTIVATED:
        if (id == kOk) {
            o.save();
            gDialogStack.xCloseDialog();
            shareSpeedSettings();
        } else if (id == kCancel) {
            o = gOpenedWith;
            gDialogStack.xCloseDialog();
        }
        break;
    case xk_EV_CHECKED:
        // Guards the shared values even if an event arrives from a disabled control.
        if (!hostOrAlone()) break;
        if (uint8_t* b = showByte(o, id)) *b = ev.b ? 1 : 0;
        if (id == kFlag0) o.bFlag0 = ev.b ? 1 : 0;
        break;
    case xk_EV_RADIO:
        if (!hostOrAlone()) break;
        if (id >= kStartPause && id < kStartPause + 4)
            o.nStartPause = static_cast<uint16_t>(id - kStartPause);
        if (id >= kEndPause && id < kEndPause + 4) o.nEndPause = static_cast<uint16_t>(id - kEndPause);
        break;
    case xk_EV_SLIDER:
        // The position is clamped before the subtraction, so the unsigned delay cannot wrap below
        // 0.
        if (hostOrAlone() && id == kDelay)
            o.nEventDelay =
                static_cast<uint16_t>(kCombatDelayMax - std::clamp<int32_t>(ev.b, 0, kCombatDelayMax));
        break;
    default:
        break;
    }
    return 0;
}

void combatOptionsOnRefresh() {
    const uint16_t state = hostOrAlone() ? xk_STATE_NORMAL : xk_STATE_DISABLED;
    xSetControlState(kDelay, state);
    for (int32_t k = 0; k < 4; ++k) {
        xSetControlState(kStartPause + k, state);
        xSetControlState(kEndPause + k, state);
    }
    for (int32_t id = kFirstShow; id < kFirstShow + 6; ++id) xSetControlState(id, state);
    xSetControlState(kFlag0, state);
    // OK and Cancel stay usable on every machine, so the window can always be closed.
    xSetControlState(kOk, xk_STATE_NORMAL);
    xSetControlState(kCancel, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

void combatOptionsOnHover(int32_t x, int32_t y, int32_t) {
    dialogStandardHover(x, y);
}

} // namespace

void combatOptionsOpen() {
    if (!canOpenDialog()) return;
    // Taken before any control can send an event that changes the live values.
    gOpenedWith = gCombatOptions;
    // A result other than 0 means the dialog did not open.
    if (gDialogStack.xOpenDialog(kCombatOptionsDialog, combatOptionsOnEvent, combatOptionsOnRefresh,
                                 combatOptionsOnHover, dialogStandardNotify, nullptr, -1, -1, -1, false) != 0)
        return;
    // Runs after the dialog is open, because it sets that dialog's controls.
    showValues();
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}
