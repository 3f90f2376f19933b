/*
 * Shows the sides with a picture, a label and a check box each, and turns the player's choices
 * into posted messages or a return to the turn loop. takeControlOpen opens the window, fills it
 * from the game state and then sets which controls can be used. From there takeControlOnEvent
 * answers the clicks and keys.
 */
#include "net/take_control.h"

#include "dialogs/common_dialogs.h"
#include "dialogs/dialog_conventions.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/net_session.h"
#include "engine/text_table.h"
#include "mapscreen/turn_loop.h"
#include "rules/message_senders.h"
#include "rules/turn_sides.h"
#include "world/game_state.h"

namespace {

// A side's control is the first id plus its index: side 3 has picture 8, label 16 and check box
// 24. The blocks are eight ids apart, so more than eight sides would overlap.
enum : int32_t {
    kNewGame = 2,
    kContinue = 3,
    kQuit = 4,
    kFirstPicture = 5,
    kFirstLabel = 13,
    kFirstCheck = 21
};
constexpr int32_t kFirstEmblem = 17, kNoEmblem = 159;
constexpr int16_t kNotInGameText = 0, kOutOfGameText = 4;

void fill() {
    for (int16_t s = 0; s < kPlayingSides; ++s) {
        const SideRec& side = g.Side[s];
        xSetPicture(kFirstPicture + s, side.bInGame ? kFirstEmblem + s : kNoEmblem);
        xSetLabelText(kFirstLabel + s, !side.bInGame ? gTextTable.xGetString(kNotInGameText, 0)
                                       : side.bAlive ? side.szName
                                                     : gTextTable.xGetString(kOutOfGameText, 0));
        xSetCheck(kFirstCheck + s, isPersonSide(s) ? 1 : 0);
    }
}

// Sides can be taken over only while fewer than two players are in the session, and only live
// ones; the three buttons stay usable in either case.
void refresh() {
    const bool alone = gNet.nPlayers < 2;
    for (int16_t s = 0; s < kPlayingSides; ++s)
        xSetControlState(kFirstCheck + s, alone && isLiveSide(s) ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    for (int32_t b : {kNewGame, kContinue, kQuit}) xSetControlState(b, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

void onNotify(int32_t code) {
    if (code == xk_NOTIFY_OPENED) gDialogStack.xDrawShadow();
}

void onHover(int32_t x, int32_t y, int32_t) {
    dialogStandardHover(x, y, false);
}

} // namespace

void takeControlOpen() {
    if (!canOpenDialog()) return;
    if (gDialogStack.xOpenDialog(kTakeControlWindow, takeControlOnEvent, refresh, onHover, onNotify, nullptr,
                                 -1, -1, -1, false) != 0)
        return;
    // Filled before the refresh, which ends by drawing what has changed.
    fill();
    refresh();
}

int16_t takeControlOnEvent(const xcEvent& ev) {
    switch (ev.nType) {
    case xk_EV_CHECKED:
        // Check box 23 gives side 2. The side record is not touched here; the change goes out as a
        // message.
        if (ev.a >= kFirstCheck && ev.a < kFirstCheck + kPlayingSides)
            postSetSideHuman(static_cast<int16_t>(ev.a - kFirstCheck), ev.b ? 1 : 0);
        break;
    case xk_EV_ACTIVATED:
        if (ev.a != kNewGame && ev.a != kContinue && ev.a != kQuit) break;
        // Closed before the action, so the turn loop does not run with this window still open.
        // Other controls have left the switch above and keep it open.
        gDialogStack.xCloseDialog();
        if (ev.a == kNewGame) postNewGame();
        if (ev.a == kContinue) runTurnLoop();
        if (ev.a == kQuit) postPlayerQuit();
        break;
    case xk_EV_RPRESS:
        // The cast gives null for a control of another type, and then no help opens.
        if (auto* c = dynamic_cast<xcActiveControl*>(gDialogStack.xFindControl(ev.a)))
            helpPopupOpen(c->szHelpTitle, c->szHelpText, ev.c, ev.d);
        break;
    case xk_EV_KEY:
        dialogScreenshotKey(ev);
        break;
    default:
        break;
    }
    return 0;
}
