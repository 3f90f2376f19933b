/*
 * Lets the player save the game under a name or delete an earlier save of the same kind.
 * gSaveNameBuffer is the name in use: typing and list picks both write it through setBuffer,
 * saveGameFill copies it back to the edit field, and the refresh callback reads it to enable the
 * buttons. gListing backs the list row for row, so both are refilled together. Saving closes the
 * dialog first, then puts the name in the save header and writes the game.
 */
#include "dialogs/save_dialog.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "dialogs/common_dialogs.h"
#include "dialogs/dialog_conventions.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "setup/save_commands.h"
#include "setup/save_list.h"
#include "world/file_names.h"
#include "world/file_record_io.h"
#include "world/game_file_error.h"
#include "world/save_game.h"
#include "world/save_header.h"

char gSaveNameBuffer[40] = {};

namespace {

enum : int32_t { kList = 2, kName = 5, kSave = 6, kCancel = 7, kDelete = 8 };

int16_t gFlag = 0;
SaveListing gListing;

void setBuffer(const char* text) {
    // Cleared before the copy, so the text passed in must not lie in this buffer. Null or empty
    // text leaves the name empty, and a longer one is cut at kMaxSaveBaseName.
    std::memset(gSaveNameBuffer, 0, sizeof gSaveNameBuffer);
    const size_t n = text ? strnlen(text, kMaxSaveBaseName) : 0;
    if (n) std::memcpy(gSaveNameBuffer, text, n);
}

const SaveRow* selectedRow() {
    const int r = xGetListSelection(kList);
    // The pointer leads into gListing, so it is good only until saveGameFill(true) replaces the
    // listing. No selection gives null.
    return r >= 0 && r < static_cast<int>(gListing.rows.size()) ? &gListing.rows[static_cast<size_t>(r)]
                                                                : nullptr;
}

void saveGameFill(bool first) {
    if (first) {
        xClearList(kList);
        uint16_t kind = 0;
        // A mode without a kind of save gives an empty list.
        gListing = saveDialogKind(gSaveHeader.nMode, &kind) ? listSaves(kind, "") : SaveListing{};
        for (const SaveRow& r : gListing.rows) xAddListItem(kList, r.shown.c_str());
        xSetListSelection(kList, -1);
    }
    xSetEditText(kName, gSaveNameBuffer);
}

void redraw() {
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}

void saveUnderBuffer() {
    const int16_t flag = gFlag;
    gDialogStack.xCloseDialog();
    char name[sizeof gSaveNameBuffer];
    // Cleaned up in a copy, so the shared buffer keeps the name as it was entered.
    std::memcpy(name, gSaveNameBuffer, sizeof name);
    name[kMaxSaveBaseName] = 0;
    sanitiseFileName(name, kMaxSaveBaseName + 1);
    copyText(gSaveHeader.szGame, name);
    // A cleaned name of ALPHA becomes ALPHA.SAV, cut short if the header's field is smaller.
    std::snprintf(gSaveHeader.szFile, sizeof gSaveHeader.szFile, "%s.SAV", name);
    gSaveHeader.bSaved = 1;
    if (!saveCurrentGame(static_cast<uint8_t>(flag))) {
        // Falls back to a general message when no reason was recorded.
        const std::string& why = lastGameFileError();
        messageBoxOpen("Save Game", why.empty() ? "The game cannot be saved now." : why.c_str());
    }
}

void saveGameOnRefresh() {
    const bool named = gSaveNameBuffer[0] != 0;
    xSetControlState(kSave, named ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    // Delete acts on the chosen row, so it needs one as well as a name.
    xSetControlState(kDelete, named && selectedRow() ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    xSetControlState(kCancel, xk_STATE_NORMAL);
    xSetControlState(kName, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

void saveGameOnHover(int32_t x, int32_t y, int32_t) {
    dialogStandardHover(x, y);
}

} // namespace

bool saveDialogKind(uint16_t mode, uint16_t* kind) {
    switch (mode) {
    // Single and campaign games share one kind, so each lists the other's saves.
    case SAVE_MODE_SINGLE:
    case SAVE_MODE_CAMPAIGN:
        *kind = SAVES_SINGLE;
        return true;
    case SAVE_MODE_NETWORK:
        *kind = SAVES_NETWORK;
        return true;
    case SAVE_MODE_EMAIL:
        *kind = SAVES_EMAIL;
        return true;
    // Leaves kind unchanged, so callers must test the result before using it.
    default:
        return false;
    }
}

int16_t saveGameOnEvent(const xcEvent& ev) {
    switch (ev.nType) {
    case xk_EV_EDITCHANGED:
        if (ev.a != kName) break;
        {
            char text[sizeof gSaveNameBuffer] = {};
            // Read into a separate array because setBuffer clears its own buffer first.
            xGetEditText(kName, text, sizeof text);
            setBuffer(text);
        }
        // Writes the name back to the field, so typing beyond the limit is cut there too. The list
        // and its selection stay as they are.
        saveGameFill(false);
        redraw();
        break;
    case xk_EV_LISTSELECT:
        if (ev.a != kList) break;
        if (const SaveRow* row = selectedRow()) setBuffer(row->shown.c_str());
        saveGameFill(false);
        redraw();
        break;
    case xk_EV_ACTIVATED:
        if (ev.a == kSave && gSaveNameBuffer[0]) {
            saveUnderBuffer();
        } else if (ev.a == kCancel) {
            gDialogStack.xCloseDialog();
        } else if (ev.a == kDelete) {
            uint16_t kind = 0;
            const SaveRow* row = selectedRow();
            // Must come before the refill, which would leave row pointing into the old listing.
            // The name stays in the buffer.
            if (row && saveDialogKind(gSaveHeader.nMode, &kind)) deleteSave(kind, *row);
            saveGameFill(true);
            redraw();
        }
        break;
    default:
        dialogStandardEvent(ev);
        break;
    }
    return 0;
}

void saveGameOpen(int16_t flag) {
    gFlag = flag;
    // The name starts as the one already in the save header.
    setBuffer(FieldText(gSaveHeader.szGame).c_str());
    if (!canOpenDialog() ||
        gDialogStack.xOpenDialog(kSaveGameWindow, saveGameOnEvent, saveGameOnRefresh, saveGameOnHover,
                                 dialogStandardNotify, nullptr, -1, -1, -1, false) != 0)
        return;
    // Only a full fill reads the saves, so it follows every opening and every delete.
    saveGameFill(true);
    xSetEditFocus(kName);
    redraw();
}
