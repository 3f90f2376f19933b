/*
 * Collects the game's name and a player's name and address for each person's side in play, then
 * starts the scenario. Edits go straight into g, with no buffer kept by the window, and
 * pbemPlayersComplete reads them there to decide whether OK is allowed. OK cleans the name and
 * numbers the game before loadScenario runs. Cancel only closes the window, so what was typed
 * stays in g until the next opening clears it.
 */
#include "net/email_players.h"

#include <cstring>
#include <ctime>

#include "dialogs/dialog_conventions.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/state_guard.h"
#include "engine/text_table.h"
#include "rules/turn_sides.h"
#include "world/file_names.h"
#include "world/file_record_io.h"
#include "world/game_state.h"
#include "world/scenario_loader.h"

namespace {

// Per-side controls are the first id plus the side: side 3 has label 15, name 26 and address 34.
// Names run from 23 up to the addresses at 31, and those up to the game's name at 39, so at most 8
// sides fit before the ranges overlap.
enum : int32_t { kOk = 2, kCancel = 3, kFirstSide = 12, kFirstName = 23, kFirstAddress = 31, kGameName = 39 };
constexpr uint16_t kComputerText = 151, kNotInGameText = 152;

bool personInPlay(int16_t s) {
    return g.Side[s].bInGame && isPersonSide(s);
}

void fill() {
    for (int16_t s = 0; s < kPlayingSides; ++s) {
        const int32_t label = kFirstSide + s;
        if (personInPlay(s)) {
            xSetLabelText(label, FieldText(g.Side[s].szName).c_str());
            continue;
        }
        // Here the side is either in the game without a person, or not in the game at all; a
        // missing text shows as an empty label.
        const char* t = gTextTable.xGetString(g.Side[s].bInGame ? kComputerText : kNotInGameText, 0);
        xSetLabelText(label, t ? t : "");
        xSetLabelColours(label, 86, 10, 0);
    }
    xSetEditText(kGameName, FieldText(g.szEmailGame).c_str());
}

void refresh() {
    xSetControlState(kGameName, xk_STATE_NORMAL);
    for (int16_t s = 0; s < kPlayingSides; ++s) {
        const uint16_t state = personInPlay(s) ? xk_STATE_NORMAL : xk_STATE_DISABLED;
        xSetControlState(kFirstName + s, state);
        xSetControlState(kFirstAddress + s, state);
    }
    xSetControlState(kOk, pbemPlayersComplete() ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    xSetControlState(kCancel, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

void onHover(int32_t x, int32_t y, int32_t) {
    dialogStandardHover(x, y, false);
}

// N comes from the field itself, so the limit follows its size. The buffer has one byte more, room
// for N characters and the terminator, before copyText fits the text to the field.
template <std::size_t N>
void copyEdit(int32_t id, char (&field)[N]) {
    char text[N + 1] = {};
    xGetEditText(id, text, sizeof text);
    copyText(field, text);
}

void edited(int32_t id) {
    if (id == kGameName) copyEdit(id, g.szEmailGame);
    if (id >= kFirstName && id < kFirstName + kPlayingSides) copyEdit(id, g.szPlayerName[id - kFirstName]);
    if (id >= kFirstAddress && id < kFirstAddress + kPlayingSides)
        copyEdit(id, g.szEmailAddr[id - kFirstAddress]);
    gDialogStack.xRefresh();
}

} // namespace

// Sides without a person in play are skipped, whatever their fields hold. Only emptiness is
// tested, not the form of an address.
bool pbemPlayersComplete() {
    if (!g.szEmailGame[0]) return false;
    for (int16_t s = 0; s < kPlayingSides; ++s)
        if (personInPlay(s) && (!g.szPlayerName[s][0] || !g.szEmailAddr[s][0])) return false;
    return true;
}

// The lowest bit is forced on, so the number is never 0: a clock value of 1000 gives 1001, and
// 1001 stays 1001.
void pbemPlayersConfirm() {
    sanitiseFileName(g.szEmailGame, sizeof g.szEmailGame);
    // The game's number tells apart two games of one name in the turn registry.
    g.dwEmailGameId = static_cast<uint32_t>(std::time(nullptr)) | 1u;
}

// The fields are cleared before the window is tried, so they are empty even if it does not open.
// The zeroed counters matter later, since a new registry record takes its starting values from
// them.
void pbemPlayersOpen() {
    std::memset(g.szEmailGame, 0, sizeof g.szEmailGame);
    std::memset(g.szPlayerName, 0, sizeof g.szPlayerName);
    std::memset(g.szEmailAddr, 0, sizeof g.szEmailAddr);
    std::memset(g.szPassword, 0, sizeof g.szPassword);
    std::memset(g.nEmailCodeA, 0, sizeof g.nEmailCodeA);
    std::memset(g.nEmailCodeB, 0, sizeof g.nEmailCodeB);
    if (!canOpenDialog()) return;
    if (gDialogStack.xOpenDialog(kPbemPlayersWindow, pbemPlayersOnEvent, refresh, onHover,
                                 dialogStandardNotify, nullptr, -1, -1, -1, false) != 0)
        return;
    fill();
    refresh();
}

int16_t pbemPlayersOnEvent(const xcEvent& ev) {
    // The players' names and the game's name are the set-up of an e-mail game, played on one machine.
    const xcSharedStateWriter setup("the e-mail game's set-up");
    switch (ev.nType) {
    case xk_EV_EDITCHANGED:
        edited(ev.a);
        break;
    case xk_EV_ACTIVATED:
        // Completeness is tested again here, so OK does not rely on the button's state alone.
        if (ev.a == kOk && pbemPlayersComplete()) {
            pbemPlayersConfirm();
            gDialogStack.xCloseDialog();
            loadScenario();
        } else if (ev.a == kCancel) {
            gDialogStack.xCloseDialog();
        }
        break;
    default:
        dialogStandardEvent(ev);
        break;
    }
    return 0;
}
