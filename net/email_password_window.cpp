/*
 * Asks for the password of the side whose turn a received file holds, and starts the load once it
 * is accepted. pbemPasswordOpen reads the file's details into gInfo, and each edit of the field
 * checks the text against them, with the verdict in gAccepted and the digest in gTypedDigest. OK
 * passes the digest on through gPbemOpening and posts the load; Cancel goes back to the load
 * browser.
 */
#include "net/email_password_window.h"

#include <cstring>
#include <string>

#include "dialogs/common_dialogs.h"
#include "dialogs/dialog_conventions.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "net/email_game.h"
#include "net/email_turn_file.h"
#include "rules/message_senders.h"
#include "setup/load_browser.h"
#include "world/file_record_io.h"
#include "world/save_game.h"

namespace {

enum : int32_t { kOk = 4, kCancel = 5, kPassword = 6 };

char gPbemGameFile[kMaxSaveBaseName + 1] = {};
char gPbemTyped[kMaxPasswordLength + 1] = {};
EmailTurnInfo gInfo;
PasswordDigest gTypedDigest;
bool gAccepted = false;

// Leaves gAccepted as it was; pbemPasswordOpen works it out anew straight after calling this.
void forget() {
    wipePassword(gPbemTyped, sizeof gPbemTyped);
    gTypedDigest = {};
}

void refresh() {
    xSetControlState(kPassword, xk_STATE_NORMAL);
    xSetControlState(kCancel, xk_STATE_NORMAL);
    xSetControlState(kOk, gAccepted ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    gDialogStack.xDrawDirty();
}

void onHover(int32_t x, int32_t y, int32_t) {
    dialogStandardHover(x, y, false);
}

void typed() {
    xGetEditText(kPassword, gPbemTyped, sizeof gPbemTyped);
    gAccepted = emailPasswordAccepts(gInfo, gPbemTyped, gTypedDigest);
    // The field's own copy stays in the window only while it is open.
    gDialogStack.xRefresh();
}

// The order matters: the digest is copied into gPbemOpening before forget clears it, and the
// opening is armed before the load is posted, because storing the password depends on it.
void accept() {
    if (!gAccepted) return;
    gPbemOpening = {true, {}, gInfo.dwGame, gInfo.nSide, gTypedDigest};
    std::memcpy(gPbemOpening.szGame, gInfo.szGame, sizeof gPbemOpening.szGame);
    xSetEditText(kPassword, "");
    forget();
    gDialogStack.xCloseDialog();
    postLoadGame(gPbemGameFile, LOAD_KIND_EMAIL);
}

} // namespace

void pbemPasswordOpen(const char* name) {
    copyText(gPbemGameFile, name);
    std::string why;
    if (!readEmailTurnInfo(gPbemGameFile, gInfo, why)) {
        const std::string line = std::string(gPbemGameFile) + " cannot be opened: " + why + ".";
        messageBoxOpen("Load Game", line.c_str());
        return;
    }
    forget();
    // The empty text is checked before any edit event arrives, so OK has the right state from the
    // first drawing, enabled if an empty password is accepted.
    gAccepted = emailPasswordAccepts(gInfo, "", gTypedDigest);
    if (!canOpenDialog()) return;
    if (gDialogStack.xOpenDialog(kPbemPasswordWindow, pbemPasswordOnEvent, refresh, onHover,
                                 dialogStandardNotify, nullptr, -1, -1, -1, false) != 0)
        return;
    xSetEditText(kPassword, "");
    xSetEditFocus(kPassword);
    refresh();
}

int16_t pbemPasswordOnEvent(const xcEvent& ev) {
    switch (ev.nType) {
    case xk_EV_EDITCHANGED:
        if (ev.a == kPassword) typed();
        break;
    case xk_EV_ACTIVATED:
        if (ev.a == kOk) {
            accept();
        } else if (ev.a == kCancel) {
            // The typed text and its digest are wiped, and gPbemOpening is not armed on this path.
            forget();
            gDialogStack.xCloseDialog();
            loadGameBrowserOpen();
        }
        break;
    default:
        dialogStandardEvent(ev);
        break;
    }
    return 0;
}
