/*
 * Shows the saved games of one kind and starts the load of the chosen one, and runs the vote that
 * comes before a network save is loaded. The Load button and a double click both end in
 * loadSelected, which closes the dialog and sends the save down one of three paths by its kind. A
 * network save goes out as a query; player 0 collects the answers in gLoadAnswers and posts the
 * load once each player has said yes. gLoadQueryPending ties the two halves together: it greys the
 * buttons and decides whether an answer still counts.
 */
#include "setup/load_browser.h"

#include <cstring>

#include "dialogs/common_dialogs.h"
#include "dialogs/dialog_conventions.h"
#include "engine/anim_cursor.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/file.h"
#include "engine/text_table.h"
#include "net/email_password_window.h"
#include "rules/message_senders.h"
#include "setup/save_list.h"
#include "world/game_state.h"
#include "world/options_records.h"
#include "world/save_header.h"

uint16_t gLoadBrowserKind = SAVES_SINGLE;
uint8_t gLoadQueryPending = 0;
uint8_t gLoadAnswers[8] = {};
char gLoadQueryName[40] = {};

namespace {

enum : int32_t { kRadioFirst = 1, kList = 4, kLoad = 8, kCancel = 9, kDelete = 10 };

// Rows stand in the order they were added to the list control, so a list index is also an index
// here.
SaveListing gListing;

int16_t players() {
    return xGetNetPlayerCount();
}
bool networkGame() {
    return players() > 1;
}
// Both 0, which mainMenuOpen stores, and 0xFFFFFFFF, which preInitGame stores, mean that no game
// is running.
bool gameRunning() {
    return gSaveHeader.dwSeed != 0 && gSaveHeader.dwSeed != 0xFFFFFFFF;
}

// Null when nothing is selected or the index is past the rows. The pointer goes into gListing, so
// it must not be used after loadGameBrowserFill replaces the listing.
const SaveRow* selectedRow() {
    const int r = xGetListSelection(kList);
    return r >= 0 && r < static_cast<int>(gListing.rows.size()) ? &gListing.rows[static_cast<size_t>(r)]
                                                                : nullptr;
}

void redraw() {
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}

void loadSelected() {
    const SaveRow* row = selectedRow();
    if (!row) return;
    // Copied before the dialog closes, so the posts below depend neither on the row in gListing
    // nor on the current kind.
    const std::string file = row->file;
    const uint16_t kind = gLoadBrowserKind;
    gDialogStack.xCloseDialog();
    if (kind == SAVES_SINGLE)
        postLoadGame(file.c_str(), saveLoadKind(kind));
    else if (kind == SAVES_NETWORK)
        postLoadQuery(file.c_str());
    else
        pbemPasswordOpen(file.c_str());
}

int16_t loadGameBrowserOnEvent(const xcEvent& ev) {
    if (dialogStandardEvent(ev)) return 0;
    switch (ev.nType) {
    case xk_EV_ACTIVATED:
        if (ev.a == kLoad) loadSelected();
        if (ev.a == kCancel) gDialogStack.xCloseDialog();
        if (ev.a == kDelete) {
            if (const SaveRow* row = selectedRow()) deleteSave(gLoadBrowserKind, *row);
            // The old index would point at another row once the list is rebuilt, so the selection
            // is dropped first.
            xSetListSelection(kList, -1);
            loadGameBrowserFill(true);
            redraw();
        }
        break;
    case xk_EV_LISTDBLCLICK:
        if (ev.a == kList) loadSelected();
        break;
    case xk_EV_RADIO:
        // The three radio ids follow each other in the order of the kinds: id 3 gives kind 3 - 1 =
        // 2, and loadGameBrowserFill adds the 1 back to select the radio.
        if (ev.a >= kRadioFirst && ev.a <= kRadioFirst + 2) {
            gLoadBrowserKind = static_cast<uint16_t>(ev.a - kRadioFirst);
            loadGameBrowserFill(true);
            redraw();
        }
        break;
    case xk_EV_LISTSELECT:
        redraw();
        break;
    default:
        break;
    }
    return 0;
}

void loadGameBrowserOnRefresh() {
    const bool rowChosen = selectedRow() != nullptr && !gLoadQueryPending;
    xSetControlState(kLoad, rowChosen ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    xSetControlState(kDelete, rowChosen ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    xSetControlState(kCancel, gLoadQueryPending ? xk_STATE_DISABLED : xk_STATE_NORMAL);
    if (!networkGame()) {
        xSetControlState(kRadioFirst, xk_STATE_NORMAL);
        xSetControlState(kRadioFirst + 1, xk_STATE_DISABLED);
        xSetControlState(kRadioFirst + 2, xk_STATE_NORMAL);
    } else {
        // A network game loads only network saves.
        xSetControlState(kRadioFirst, xk_STATE_DISABLED);
        xSetControlState(kRadioFirst + 1,
                         !gameRunning() && !gLoadQueryPending ? xk_STATE_NORMAL : xk_STATE_DISABLED);
        xSetControlState(kRadioFirst + 2, xk_STATE_DISABLED);
    }
    gDialogStack.xDrawDirty();
}

void loadGameBrowserOnHover(int32_t x, int32_t y, int32_t) {
    if (gAnimCursor) gAnimCursor->xSetType(xGetControlAt(x, y, 1) ? 3 : 1);
}

void loadGameBrowserOnNotify(int32_t state) {
    if (state == xk_NOTIFY_OPENED) gDialogStack.xDrawShadow();
    if (state == xk_NOTIFY_UNCOVERED) redraw();
}

void clearAnswers() {
    std::memset(gLoadAnswers, 0, sizeof gLoadAnswers);
}

} // namespace

// Play by e-mail overrides the choice made from the player count. The query state is reset before
// the dialog opens because the refresh handler reads it, and answers to an earlier query are then
// ignored.
void loadGameBrowserOpen() {
    gLoadBrowserKind = networkGame() ? SAVES_NETWORK : SAVES_SINGLE;
    if (optPlayByEmail(g.Options)) gLoadBrowserKind = SAVES_EMAIL;
    gLoadQueryPending = 0;
    clearAnswers();
    gDialogStack.xOpenDialog(kLoadBrowserDialog, loadGameBrowserOnEvent, loadGameBrowserOnRefresh,
                             loadGameBrowserOnHover, loadGameBrowserOnNotify, nullptr, -1, -1, -1, false);
    loadGameBrowserFill(true);
    redraw();
}

// Does nothing unless first is set, so callers that need a new listing pass true.
void loadGameBrowserFill(bool first) {
    if (!first) return;
    gListing = listSaves(gLoadBrowserKind, gameRunning() ? gSaveHeader.szGame : "");
    xClearList(kList);
    for (const SaveRow& r : gListing.rows) xAddListItem(kList, r.shown.c_str());
    if (gListing.selected >= 0) xSetListSelection(kList, gListing.selected);
    xSelectRadio(kRadioFirst + gLoadBrowserKind);
}

void loadGameBrowserPlayerLeft(int16_t player) {
    if (gDialogStack.xGetCurrentId() != static_cast<uint32_t>(kLoadBrowserList) || !gLoadQueryPending) return;
    // Players 0-7 take texts 1-8 and any other value takes text 0: player 2 gets text 3.
    const auto variant = static_cast<uint16_t>(player >= 0 && player < 8 ? player + 1 : 0);
    messageBoxOpen(gTextTable.xGetString(255, variant), nullptr);
    gDialogStack.xCloseDialog();
}

void msgLoadQuery(const char* name) {
    std::memset(gLoadQueryName, 0, sizeof gLoadQueryName);
    // At most 39 characters are copied into the zeroed buffer, so the name stays terminated; a
    // null name leaves it empty and is answered no.
    if (name) std::strncpy(gLoadQueryName, name, sizeof gLoadQueryName - 1);
    if (xGetNetPlayerIndex() == 0) {
        // Set before this machine posts its own answer below, since msgLoadAnswer drops answers
        // while no query is pending.
        gLoadQueryPending = 1;
        clearAnswers();
        if (gDialogStack.xGetCurrentId() == static_cast<uint32_t>(kLoadBrowserList)) redraw();
    }
    bool found = false;
    if (gLoadQueryName[0] && xIsPlainName(gLoadQueryName)) {
        const std::string path = std::string("NETSAVES\\") + gLoadQueryName + ".SAV";
        found = xFileExists(path.c_str());
    }
    postLoadAnswer(found ? 1 : 0);
}

// The first no ends the query, and later answers are then dropped. A repeated yes only sets the
// same slot again.
void msgLoadAnswer(int16_t player, int16_t found) {
    if (xGetNetPlayerIndex() != 0 || !gLoadQueryPending) return;
    // The cap keeps player inside the eight slots of gLoadAnswers.
    const int16_t n = players() > 8 ? 8 : players();
    if (player < 0 || player >= n) return;
    if (found) {
        gLoadAnswers[player] = 1;
        // With three players, yes from 0 and 2 leaves slot 1 empty and returns here; the yes from
        // 1 completes the set and posts the load.
        for (int16_t p = 0; p < n; ++p)
            if (!gLoadAnswers[p]) return;
        gLoadQueryPending = 0;
        clearAnswers();
        postLoadGame(gLoadQueryName, saveLoadKind(SAVES_NETWORK));
        return;
    }
    messageBoxOpen(gTextTable.xGetString(165, 0), gTextTable.xGetString(165, 1));
    gLoadQueryPending = 0;
    if (gDialogStack.xGetCurrentId() == static_cast<uint32_t>(kLoadBrowserList)) redraw();
    clearAnswers();
}
