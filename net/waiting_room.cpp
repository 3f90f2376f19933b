/*
 * Runs the dialog in which the machines of a session compare program versions before play. Opening
 * it posts this machine's version; each version received is stored by player number, evaluate
 * derives bVersionsAgree from the table, and the window is redrawn. The start button follows that
 * flag and works on the host only. Leaving and starting go out as posted messages, while a removal
 * first passes through a confirm box that calls kickPlayerIfYes.
 */
#include "net/waiting_room.h"

#include <cstring>

#include "dialogs/common_dialogs.h"
#include "dialogs/dialog_conventions.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/net_session.h"
#include "net/lobby_names.h"
#include "rules/message_senders.h"

WaitingRoomState gWaitingRoom;

namespace {

enum : int32_t {
    kFirstMatch = 1,   // 1-8: the version's mark
    kFirstPlayer = 16, // 16-23
    kStatus = 24,
    kFirstVersion = 25, // 25-32
    kOwnNumber = 33,
    kLeave = 34,
    kStart = 35,
    // Player index 0 is the host and has no removal button, so the row of buttons begins at index
    // 1.
    kFirstKick = 44 // 44-50: players 2-8
};
constexpr int32_t kAgreesPicture = 28, kDiffersPicture = 29;
constexpr int16_t kResendTicks = 12;

// Capped at the table size, so loops up to this count stay inside aszVersion.
int16_t players() {
    const int16_t n = xGetNetPlayerCount();
    return n < kWaitingRoomPlayers ? n : static_cast<int16_t>(kWaitingRoomPlayers);
}

bool host() {
    return xGetNetPlayerIndex() == 0;
}

bool onTop() {
    return gDialogStack.nCount > 0 && gDialogStack.xGetCurrentId() == static_cast<uint32_t>(kWaitingRoomList);
}

// A version counts as reported once its first character is set; an empty string keeps the room
// waiting.
bool everyoneReported() {
    for (int i = 0; i < players(); ++i)
        if (!gWaitingRoom.aszVersion[i][0]) return false;
    return true;
}

void evaluate() {
    bool agree = everyoneReported();
    for (int i = 0; agree && i < players(); ++i) agree = versionAgrees(gWaitingRoom.aszVersion[i]);
    gWaitingRoom.bVersionsAgree = agree ? 1 : 0;
}

// Names and numbers are written only when first is set, at opening and after a removal has shifted
// the players. Versions, marks and the status line are written on each call.
void fill(bool first) {
    const int16_t n = players(), me = xGetNetPlayerIndex();
    if (first) {
        for (int i = 0; i < kWaitingRoomPlayers; ++i) {
            const int32_t label = kFirstPlayer + i;
            if (i >= n)
                xSetLabelText(label, "");
            else if (host())
                xSetLabelTextF(label, i == me ? "%d. %s (me)" : "%d. %s", {i + 1, gLobbyNames[i]});
            else
                xSetLabelTextF(label, i == me ? "Player %d (me)" : "Player %d", {i + 1});
        }
        xSetLabelTextF(kOwnNumber, "Player %d of %d", {me + 1, static_cast<int>(n)});
    }
    for (int i = 0; i < kWaitingRoomPlayers; ++i) {
        const char* version = gWaitingRoom.aszVersion[i];
        const bool shown = i < n && version[0];
        xSetLabelText(kFirstVersion + i, shown ? version : "");
        xSetPicture(kFirstMatch + i, !shown ? 0 : versionAgrees(version) ? kAgreesPicture : kDiffersPicture);
    }
    // The missing reports are tested first, because bVersionsAgree is also 0 while someone has yet
    // to report.
    xSetLabelText(kStatus, !everyoneReported()           ? "Waiting..."
                           : gWaitingRoom.bVersionsAgree ? "Verified!"
                                                         : "Incompatible Versions!");
}

// Serves both as the dialog's refresh callback and as the second half of redraw.
void refresh() {
    const bool mine = host();
    xSetControlState(kStart, mine && gWaitingRoom.bVersionsAgree ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    xSetControlState(kLeave, xk_STATE_NORMAL);
    // On the host one removal button beside each other player; rows without a player show none.
    for (int i = 1; i < kWaitingRoomPlayers; ++i) {
        // Index 1 has control 44, so index 3 has 46.
        const int32_t kick = kFirstKick + i - 1;
        if (!mine || i >= players()) {
            xHideControl(kick);
            continue;
        }
        xShowControl(kick);
        xSetControlState(kick, xk_STATE_NORMAL);
    }
    gDialogStack.xDrawDirty();
}

void redraw(bool first) {
    fill(first);
    refresh();
}

void onNotify(int32_t code) {
    if (code == xk_NOTIFY_OPENED) gDialogStack.xDrawShadow();
    if (code == xk_NOTIFY_UNCOVERED) redraw(false);
}

} // namespace

// With "1.02d" as the own version only "1.0" is compared: "1.05a" agrees, "1.10" does not. A null
// version never agrees.
bool versionAgrees(const char* version) {
    return version && std::strncmp(version, kOwnVersion, 3) == 0;
}

void netWaitingRoomOpen() {
    if (xGetNetPlayerCount() < 2 || !canOpenDialog()) return;
    // Cleared before opening, so versions from an earlier room cannot count towards agreement.
    gWaitingRoom = WaitingRoomState{};
    if (gDialogStack.xOpenDialog(kWaitingRoomWindow, netWaitingRoomOnEvent, refresh, dialogButtonHover,
                                 onNotify, nullptr, -1, -1, kWaitingRoomList, false) != 0)
        return;
    redraw(true);
    postPlayerVersion(kOwnVersion);
}

void msgPlayerVersion(int16_t player, const char* version) {
    // A version that comes while another dialog covers the room is dropped; the sender's periodic
    // repeat can bring it again.
    if (!onTop() || player < 0 || player >= kWaitingRoomPlayers || !version) return;
    char* kept = gWaitingRoom.aszVersion[player];
    // Cleared first so a shorter version leaves no tail of a longer one. At most five bytes are
    // copied, which keeps the closing zero.
    std::memset(kept, 0, kPeerVersionSize);
    std::memcpy(kept, version, strnlen(version, kPeerVersionSize - 1));
    evaluate();
    redraw(false);
}

void netWaitingRoomRemovePlayer(int16_t player) {
    if (!onTop() || player < 0 || player >= kWaitingRoomPlayers) return;
    // Later rows move down by one: removing index 2 moves five rows, 3-7 to 2-6. The ranges
    // overlap, hence memmove; for index 7 nothing moves and only the clearing below matters.
    std::memmove(gWaitingRoom.aszVersion[player], gWaitingRoom.aszVersion[player + 1],
                 static_cast<size_t>(kWaitingRoomPlayers - 1 - player) * kPeerVersionSize);
    std::memset(gWaitingRoom.aszVersion[kWaitingRoomPlayers - 1], 0, kPeerVersionSize);
    // The player count comes from the session, which must have dropped the player already.
    // Otherwise the emptied row would still count as a missing report.
    evaluate();
    redraw(true);
}

void netWaitingRoomClose() {
    // Finds the room's place in the stack; if it is not there, level stays -1 and nothing closes.
    // With the room at level 1 of three dialogs, two are closed.
    int16_t level = -1;
    for (int16_t i = 0; i < gDialogStack.nCount; ++i)
        if (gDialogStack.aDialogs[i].nListId == kWaitingRoomList) level = i;
    // What opened over the room (a chat line's window, the kick question) goes with it.
    while (level >= 0 && gDialogStack.nCount > level) gDialogStack.xCloseDialog();
}

void kickPlayerIfYes(int16_t yes) {
    // Index 0, the host himself, is refused, and the host role is asked again since the answer
    // comes after the click.
    if (yes && host() && gWaitingRoom.nKickPlayer > 0) gNet.xKickPlayer(gWaitingRoom.nKickPlayer);
}

int16_t netWaitingRoomOnEvent(const xcEvent& ev) {
    if (dialogScreenshotKey(ev) || dialogHelpOnRightPress(ev)) return 0;
    // The counter moves on timer events only, and each twelfth one posts the version again.
    if (ev.nType == xk_EV_TIMER && ++gWaitingRoom.nResendTick >= kResendTicks) {
        gWaitingRoom.nResendTick = 0;
        postPlayerVersion(kOwnVersion); // late joiners learn every version
    }
    if (ev.nType != xk_EV_ACTIVATED) return 0;
    if (ev.a == kLeave) postPlayerQuit();
    if (ev.a == kStart && host() && gWaitingRoom.bVersionsAgree) postCloseWaitingRoom();
    if (ev.a >= kFirstKick && ev.a < kFirstKick + kWaitingRoomPlayers - 1 && host()) {
        // The index is kept in the state because the confirm callback receives only the answer.
        // Control 46 gives index 3.
        gWaitingRoom.nKickPlayer = static_cast<int16_t>(ev.a - kFirstKick + 1);
        confirmBoxOpen("Kick Player", "Are you sure you want", "to kick this player", "out of the game?",
                       nullptr, kickPlayerIfYes, 0, 0);
    }
    return 0;
}
