/*
 * Turns the save and load commands into a posted message or a dialog, and writes the network
 * autosaves directly. saveCurrentGame hands over to saveGameAs while the game has not been saved
 * yet, and both refuse a session of more than one player.
 */
#include "setup/save_commands.h"

#include <cstdio>

#include "dialogs/save_dialog.h"
#include "engine/file.h"
#include "engine/net_session.h"
#include "engine/text_table.h"
#include "mapscreen/map_messages.h"
#include "setup/load_browser.h"
#include "world/file_record_io.h"
#include "world/game_messages.h"
#include "world/save_game.h"
#include "world/save_header.h"
#include "world/turn_sequencer.h"
#include "world/world_messages.h"

namespace {

bool blank(const char* text) {
    for (; *text; ++text)
        if (*text != ' ') return false;
    return true;
}

} // namespace

bool saveCurrentGame(uint8_t flag) {
    if (gNet.nPlayers > 1) return false;
    if (!gSaveHeader.bSaved) return saveGameAs(0);
    const FieldText name(gSaveHeader.szGame);
    if (blank(name.c_str())) return false;
    SaveGameMsg msg{};
    copyText(msg.szName, name.c_str());
    msg.bFlag = flag;
    // The save itself is left to the handler of this message, so true means only that it was
    // posted.
    postWorldMessage(MSG_SAVE_GAME, &msg, sizeof msg);
    postMapMessage(gTextTable.xGetString(163, 0), 35);
    return true;
}

bool saveGameAs(uint8_t flag) {
    if (gNet.nPlayers > 1) return false;
    saveGameOpen(flag);
    return true;
}

bool chooseGameToLoad() {
    loadGameBrowserOpen();
    return true;
}

void autosaveNetGame() {
    const int turn = gTurnSequencer.nTurn;
    const FieldText game(gSaveHeader.szGame);
    char name[64];
    std::snprintf(name, sizeof name, "%s_%d", game.c_str(), turn);
    saveNetAutosave(name);
    if (gSaveHeader.nKeep < 0) return;
    // With nKeep 3 at turn 10 this gives 6, so turns 7 to 10 stay. Only that one file is deleted
    // per call, and up to turn 4 there is none to delete.
    const int old = turn - gSaveHeader.nKeep - 1;
    if (old <= 0) return;
    char oldName[64], path[80];
    std::snprintf(oldName, sizeof oldName, "%s_%d", game.c_str(), old);
    saveFilePath(LOAD_KIND_NETWORK, oldName, path, sizeof path);
    xDeleteFile(path);
}
