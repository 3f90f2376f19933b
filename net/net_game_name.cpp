/*
 * Lets the host edit the game's name and the number of saves kept, on private copies that reach
 * the shared values only through a message. Opening loads gTyped and gKeep, the window's events
 * change them, and OK posts them with the ready check behind. When the message comes in,
 * msgGameName stores the pair and applyNetGameName copies it into the save header.
 */
#include "net/net_game_name.h"

#include "dialogs/dialog_conventions.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "rules/message_senders.h"
#include "world/file_names.h"
#include "world/save_header.h"

#include <cstring>

char gNetGameName[kNetGameNameSize] = {};
int16_t gNetSaveKeep = 1;

namespace {

enum : int32_t { kOk = 2, kName = 5, kKeep = 6, kKeepLabel = 7 };

// The window's own choice until OK: the shared name and number change only in the handler.
char gTyped[kNetGameNameSize] = {};
int16_t gKeep = 1;

void showKeep() {
    xSetLabelTextF(kKeepLabel, "%d", {static_cast<int>(gKeep)});
}

void refresh() {
    xEnableSlider(kKeep);
    xSetControlState(kName, xk_STATE_NORMAL);
    // OK follows the text as typed: three spaces leave it disabled, one other character enables
    // it.
    xSetControlState(kOk, netGameNameUsable(gTyped) ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    gDialogStack.xDrawDirty();
}

void changed() {
    showKeep();
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}

void send() {
    // The edit is read once more and tested again, so what is posted is the text in the window at
    // this moment. The name goes out before the ready check, which must find it already sent.
    xGetEditText(kName, gTyped, sizeof gTyped);
    if (!netGameNameUsable(gTyped)) return;
    sanitiseFileName(gTyped, sizeof gTyped);
    gDialogStack.xCloseDialog();
    postGameName(gTyped, gKeep);
    postSetupReadyCheck();
}

} // namespace

bool netGameNameUsable(const char* name) {
    // A null name counts as empty, so it gives false.
    for (; name && *name; ++name)
        if (*name != ' ') return true;
    return false;
}

void netGameNameOpen() {
    // Both buffers have the same size; the byte set to zero next keeps the copy terminated
    // whatever the source held.
    std::memcpy(gTyped, gNetGameName, sizeof gTyped);
    gTyped[sizeof gTyped - 1] = 0;
    gKeep = gNetSaveKeep;
    if (!canOpenDialog() ||
        gDialogStack.xOpenDialog(kNetGameNameWindow, netGameNameOnEvent, refresh, dialogButtonHover,
                                 dialogStandardNotify, nullptr, -1, -1, -1, false) != 0) {
        // Nobody could answer the window: the game goes on with the name it has.
        postSetupReadyCheck();
        return;
    }
    xSetSliderPos(kKeep, gKeep);
    xSetEditText(kName, gTyped);
    xSetEditFocus(kName);
    showKeep();
    refresh();
}

int16_t netGameNameOnEvent(const xcEvent& ev) {
    if (dialogStandardEvent(ev)) return 0;
    switch (ev.nType) {
    case xk_EV_EDITCHANGED:
        if (ev.a == kName) {
            xGetEditText(kName, gTyped, sizeof gTyped);
            changed();
        }
        break;
    case xk_EV_SLIDER:
        if (ev.a == kKeep) {
            gKeep = static_cast<int16_t>(ev.b);
            changed();
        }
        break;
    case xk_EV_ACTIVATED:
        if (ev.a == kOk) send();
        break;
    default:
        break;
    }
    return 0;
}

void msgGameName(const char* name, int16_t keep) {
    // Zeroing first ends the name: at most 39 characters are copied, so the last byte stays 0. A
    // null name leaves the field empty.
    std::memset(gNetGameName, 0, sizeof gNetGameName);
    if (name) std::memcpy(gNetGameName, name, strnlen(name, sizeof gNetGameName - 1));
    sanitiseFileName(gNetGameName, sizeof gNetGameName);
    gNetSaveKeep = keep;
    applyNetGameName();
}

void applyNetGameName() {
    gSaveHeader.nKeep = gNetSaveKeep;
    // The field is cleared so that a shorter name leaves nothing of a longer one in the header.
    std::memset(gSaveHeader.szGame, 0, sizeof gSaveHeader.szGame);
    std::memcpy(gSaveHeader.szGame, gNetGameName, strnlen(gNetGameName, sizeof gSaveHeader.szGame - 1));
}
