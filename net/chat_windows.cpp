// The three chat windows: the chat of a game (103), its one-line entry (115) and the pre-game room
// (113). They read the chat state and post lines; the handlers in net/chat.cpp store what arrives.
#include "net/chat_windows.h"

#include <cstring>

#include "dialogs/dialog_conventions.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/net_session.h"
#include "mapscreen/main_screen.h"
#include "net/chat.h"
#include "net/lobby.h"
#include "rules/message_senders.h"
#include "rules/turn_sides.h"
#include "world/game_state.h"

namespace {

constexpr int32_t kEnterKey = 13, kBackspaceKey = 8, kEscapeKey = 27;
constexpr int32_t kFirstEmblem = 17, kNoEmblem = 159, kTick = 28, kFirstSmallEmblem = 105;

// Window 103.
enum : int32_t {
    kClose = 2,
    kIgnore = 3,
    kChatField = 4,
    // From here on each id is the first of a run. Seven slots take 5-11, 12-18 and 19-25, and nine
    // lines take 27-35 and 36-44, so an eighth slot would run into the next group.
    kSlotEmblem = 5,
    kSlotTick = 12,
    kSlotButton = 19,
    kLineEmblem = 27,
    kLineText = 36
};
// Window 113.
enum : int32_t { kPregameField = 3, kPregameIgnore = 4, kPregameLine = 5, kPregameSender = 13 };
// Window 115.
constexpr int32_t kEntryLabel = 1;

// The colours of the players' names in the pre-game room, and their shadow.
constexpr int16_t kPlayerColour[kChatPlayers] = {15, 13, 72, 70, 59, 39, 43, 103};
constexpr int16_t kNameShadow = 10;

bool onTop(int32_t list) {
    // The comparison is with the list id, which is not the window number for 103 (list 123). The
    // count is tested first so an empty stack is never asked for its current dialog.
    return gDialogStack.nCount > 0 && gDialogStack.xGetCurrentId() == static_cast<uint32_t>(list);
}

void drawShadow() {
    if (gDialogStack.bMainOpen && gDialogStack.main.nListId == static_cast<int32_t>(kMainScreenListId))
        gDialogStack.xDrawShadowOrDim();
    else
        gDialogStack.xDrawShadow();
}

// ---- window 103 ----

void chatFill(bool first) {
    for (int i = 0; i < kChatSlots; ++i) {
        const uint8_t side = gChat.abSide[i];
        const bool held = side != kChatNoSide;
        // chatOpen assigns the slots before the window opens and a refill doesn't change them, so
        // the emblems are set just once.
        if (first) xSetPicture(kSlotEmblem + i, held ? kFirstEmblem + side : kNoEmblem);
        // The recipient flag belongs to the player, not the side: two slots held by one player
        // show the same tick. The range test comes before the player is used as an index.
        const bool ticked = held && gChat.abPlayer[i] < kChatPlayers && gChat.abTo[gChat.abPlayer[i]];
        xSetPicture(kSlotTick + i, ticked ? kTick : 0);
    }
    for (int i = 0; i < kChatHistory; ++i) {
        const uint8_t side = gChat.abLineSide[i];
        // An empty row holds kChatNoSide, fails this test and is blanked, which also removes what
        // an earlier fill drew there.
        const bool used = side < kPlayingSides;
        xSetLabelText(kLineText + i, used ? gChat.aszLines[i] : "");
        xSetPicture(kLineEmblem + i, used ? kFirstSmallEmblem + side : 0);
    }
}

void chatRefresh() {
    for (int i = 0; i < kChatSlots; ++i)
        xSetControlState(kSlotButton + i,
                         gChat.abSide[i] != kChatNoSide ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    for (int32_t id : {kChatField, kIgnore, kClose}) xSetControlState(id, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

// bOpen is set from loading until closing, even while another dialog covers the window. Lines
// arriving in that time are stored but chatWindowRefill skips them, so uncovering has to fill the
// window again.
void chatNotify(int32_t code) {
    if (code == xk_NOTIFY_LOADING) gChat.bOpen = 1;
    if (code == xk_NOTIFY_CLOSED) gChat.bOpen = 0;
    if (code == xk_NOTIFY_OPENED) drawShadow();
    if (code == xk_NOTIFY_UNCOVERED) chatWindowRefill();
}

void sendFromField(int32_t field, void (*send)(const char* text)) {
    char text[kChatTextSize] = {};
    xGetEditText(field, text, sizeof text);
    // An empty field sends nothing but is still reset and focused, ready for the next line.
    if (text[0]) send(text);
    xSetEditText(field, "");
    xSetEditFocus(field);
    gDialogStack.xDrawDirty();
}

// ---- window 115 ----

void entryShow() {
    xSetLabelText(kEntryLabel, gChat.szEntry[0] ? gChat.szEntry : "-");
    gDialogStack.xDrawDirty();
}

// ---- window 113 ----

void pregameFill() {
    for (int i = 0; i < kPregameLines; ++i) {
        if (!gPregameChat.aszLines[i][0]) {
            xSetLabelText(kPregameLine + i, "");
            xSetLabelText(kPregameSender + i, "");
            continue;
        }
        xSetLabelText(kPregameLine + i, gPregameChat.aszLines[i]);
        xSetLabelTextF(kPregameSender + i, "%s:", {gPregameChat.aszNames[i]});
        // The remainder keeps the index inside the eight colours whatever byte is stored;
        // msgChatToAll itself stores 0-7.
        xSetLabelColours(kPregameSender + i, kPlayerColour[gPregameChat.abPlayer[i] % kChatPlayers],
                         kNameShadow, kNameShadow);
    }
}

void pregameRefresh() {
    // The close button has id 2 in this window too, so it borrows window 103's constant. The casts
    // are needed because the ids come from two enums and the braced list must have a single type.
    for (int32_t id : {int32_t{kPregameField}, int32_t{kPregameIgnore}, int32_t{kClose}})
        xSetControlState(id, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

// While bOpen is set, msgChatToAll refills instead of opening a second window. A refill under
// another dialog does nothing, so the lines show when this window is uncovered.
void pregameNotify(int32_t code) {
    if (code == xk_NOTIFY_LOADING) gPregameChat.bOpen = 1;
    if (code == xk_NOTIFY_CLOSED) gPregameChat.bOpen = 0;
    if (code == xk_NOTIFY_OPENED) gDialogStack.xDrawShadow();
    if (code == xk_NOTIFY_UNCOVERED) pregameChatRefill();
}

} // namespace

void chatWindowRefill() {
    if (!onTop(kChatList)) return;
    chatFill(false);
    chatRefresh();
}

void chatOpen() {
    if (!canOpenDialog()) return;
    const int16_t own = g.nCurSide;
    int slot = 0;
    for (int16_t s = 0; s < kPlayingSides && slot < kChatSlots; ++s) {
        // The own side takes no slot, but a dead or computer side keeps an empty one, so positions
        // stay fixed. With own side 2, sides 0, 1 and 3 get slots 0, 1 and 2.
        if (s == own) continue;
        const bool held = isLiveSide(s) && isPersonSide(s);
        gChat.abSide[slot] = held ? static_cast<uint8_t>(s) : kChatNoSide;
        gChat.abPlayer[slot] = held ? g.Side[s].nPlayer : kChatNoSide;
        ++slot;
    }
    // The slots must be filled by now, since the refresh function handed over here reads them. A
    // nonzero result means no window opened, so its controls are left alone.
    if (gDialogStack.xOpenDialog(kChatWindow, chatOnEvent, chatRefresh, dialogButtonHover, chatNotify,
                                 nullptr, -1, -1, -1, true) != 0)
        return;
    xSetEditFocus(kChatField);
    xSetCheck(kIgnore, gChat.bIgnore);
    chatFill(true);
    chatRefresh();
}

int16_t chatOnEvent(const xcEvent& ev) {
    if (dialogStandardEvent(ev)) return 0;
    if (ev.nType == xk_EV_ACTIVATED && ev.a >= kSlotButton && ev.a < kSlotButton + kChatSlots) {
        // Button 21 is slot 2 (21 - 19). An empty slot holds player 8, which the next test
        // rejects.
        const uint8_t player = gChat.abPlayer[ev.a - kSlotButton];
        // The choice outlives the window and also addresses lines from the one-line entry that
        // don't start with "#".
        if (player < kChatPlayers) gChat.abTo[player] = gChat.abTo[player] ? 0 : 1;
        chatWindowRefill();
    } else if (ev.nType == xk_EV_ACTIVATED && ev.a == kClose) {
        gDialogStack.xCloseDialog();
    } else if (ev.nType == xk_EV_CHECKED && ev.a == kIgnore) {
        // Ignored lines are dropped on arrival, not hidden, so clearing the check doesn't bring
        // them back.
        gChat.bIgnore = ev.b ? 1 : 0;
    } else if (ev.nType == xk_EV_KEY && ev.a == kEnterKey) {
        sendFromField(kChatField, [](const char* text) { postChatToSides(g.nCurSide, gChat.abTo, text); });
    }
    return 0;
}

void chatEntryOpen() {
    if (!canOpenDialog()) return;
    // chatEntryOnEvent relies on all bytes after the text being zero, so the whole buffer is
    // cleared.
    std::memset(gChat.szEntry, 0, sizeof gChat.szEntry);
    if (gDialogStack.xOpenDialog(kChatEntryWindow, chatEntryOnEvent, entryShow, dialogButtonHover,
                                 dialogStandardNotify, nullptr, -1, -1, -1, false) != 0)
        return;
    entryShow();
}

int16_t chatEntryOnEvent(const xcEvent& ev) {
    if (dialogStandardEvent(ev) || ev.nType != xk_EV_KEY) return 0;
    const size_t n = std::strlen(gChat.szEntry);
    if (ev.a >= 32 && ev.a <= 126) {
        // Printable ASCII is appended up to 63 characters; further ones are ignored and the last
        // byte stays zero as the end of the text.
        if (n < sizeof gChat.szEntry - 1) gChat.szEntry[n] = static_cast<char>(ev.a);
    } else if (ev.a == kBackspaceKey) {
        if (n) gChat.szEntry[n - 1] = 0;
    } else if (ev.a == kEscapeKey) {
        gDialogStack.xCloseDialog();
        return 0;
    } else if (ev.a == kEnterKey) {
        char line[kChatTextSize];
        // The line is copied and the window closed before sending, so whatever the sending sets
        // off can't alter the text or find the entry still open.
        std::memcpy(line, gChat.szEntry, sizeof line);
        gDialogStack.xCloseDialog();
        if (line[0]) sendChatLine(line);
        return 0;
    }
    entryShow();
    return 0;
}

void pregameChatRefill() {
    if (!onTop(kPregameChatList)) return;
    pregameFill();
    pregameRefresh();
}

void pregameChatOpen() {
    // msgChatToAll also calls this for an arriving line. If no dialog may open now, the line stays
    // stored and shows when the room next opens.
    if (!canOpenDialog()) return;
    if (gDialogStack.xOpenDialog(kPregameChatWindow, pregameChatOnEvent, pregameRefresh, dialogButtonHover,
                                 pregameNotify, nullptr, -1, -1, -1, false) != 0)
        return;
    xSetEditFocus(kPregameField);
    xSetCheck(kPregameIgnore, gPregameChat.bIgnore);
    pregameFill();
    pregameRefresh();
}

int16_t pregameChatOnEvent(const xcEvent& ev) {
    if (dialogScreenshotKey(ev) || dialogHelpOnRightPress(ev)) return 0;
    if (ev.nType == xk_EV_ACTIVATED && ev.a == kClose) {
        gDialogStack.xCloseDialog();
    } else if (ev.nType == xk_EV_CHECKED && ev.a == kPregameIgnore) {
        gPregameChat.bIgnore = ev.b ? 1 : 0;
    } else if (ev.nType == xk_EV_KEY && ev.a == kEnterKey) {
        sendFromField(kPregameField,
                      [](const char* text) { postChatToAll(text, lobbyPlayerName(), xGetNetPlayerIndex()); });
    }
    return 0;
}
