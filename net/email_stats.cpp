/*
 * Shows one row for each playing side, taken from the game state, and a message box with the
 * player's name and address when a row's button is used. Opening the window writes the labels once
 * and then sets the button states; events after that go to the handler, which turns a control id
 * back into a side. One test decides which sides count as persons in the game, so labels, button
 * states and presses agree.
 */
#include "net/email_stats.h"

#include "dialogs/common_dialogs.h"
#include "dialogs/dialog_conventions.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/text_table.h"
#include "rules/turn_sides.h"
#include "world/file_record_io.h"
#include "world/game_state.h"
#include "world/turn_sequencer.h"

namespace {

// Controls of a side sit in blocks of consecutive ids, block start plus side: side 2 has its name
// at 16, its numbers at 24 and 32 and its button at 40. The blocks start 8 apart, so a ninth side
// would run into the next block.
enum : int32_t { kClose = 2, kTurn = 3, kFirstSide = 14, kFirstA = 22, kFirstB = 30, kFirstButton = 38 };
constexpr uint16_t kTurnText = 150, kComputerText = 151, kNotInGameText = 152;

const char* text(uint16_t group) {
    const char* t = gTextTable.xGetString(group, 0);
    return t ? t : "";
}

bool personInGame(int16_t s) {
    return g.Side[s].bInGame && isPersonSide(s);
}

void fill() {
    xSetLabelTextF(kTurn, text(kTurnText), {gTurnSequencer.nTurn});
    for (int16_t s = 0; s < kPlayingSides; ++s) {
        const bool person = personInGame(s);
        // The FieldText temporary lives until the call returns, so its c_str() may be passed on
        // directly.
        xSetLabelText(kFirstSide + s, person              ? FieldText(g.Side[s].szName).c_str()
                                      : g.Side[s].bInGame ? text(kComputerText)
                                                          : text(kNotInGameText));
        if (person) {
            xSetLabelTextF(kFirstA + s, "%d", {g.nEmailCodeA[s]});
            xSetLabelTextF(kFirstB + s, "%d", {g.nEmailCodeB[s]});
        } else {
            xSetLabelText(kFirstA + s, "");
            xSetLabelText(kFirstB + s, "");
        }
    }
}

void refresh() {
    for (int16_t s = 0; s < kPlayingSides; ++s)
        xSetControlState(kFirstButton + s, personInGame(s) ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    xSetControlState(kClose, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

void onHover(int32_t x, int32_t y, int32_t) {
    dialogStandardHover(x, y, true);
}

// A side's button, pressed or asked for help: its player and address.
bool showPlayer(int32_t id) {
    const int32_t s = id - kFirstButton;
    // Other controls' ids land outside the range, as kTurn (3) gives -35, and must be turned away
    // before they index the side records.
    if (s < 0 || s >= kPlayingSides || !personInGame(static_cast<int16_t>(s))) return false;
    messageBoxOpen(FieldText(g.szPlayerName[s]).c_str(), FieldText(g.szEmailAddr[s]).c_str());
    return true;
}

} // namespace

void emailStatsOpen() {
    if (!canOpenDialog()) return;
    if (gDialogStack.xOpenDialog(kEmailStatsWindow, emailStatsOnEvent, refresh, onHover, dialogStandardNotify,
                                 nullptr, -1, -1, -1, false) != 0)
        return;
    fill();
    refresh();
}

int16_t emailStatsOnEvent(const xcEvent& ev) {
    switch (ev.nType) {
    case xk_EV_ACTIVATED:
        if (ev.a == kClose)
            gDialogStack.xCloseDialog();
        else
            showPlayer(ev.a);
        break;
    case xk_EV_RPRESS:
        // Help is the fallback for controls that have no player to show, computer sides' buttons
        // among them.
        if (!showPlayer(ev.a)) dialogHelpOnRightPress(ev);
        break;
    default:
        dialogStandardEvent(ev);
        break;
    }
    return 0;
}
