#include "setup/game_startup.h"

#include "dialogs/common_dialogs.h"
#include "dialogs/cursor_table.h"
#include "dialogs/dialog_conventions.h"
#include "engine/application.h"
#include "engine/dice.h"
#include "engine/file.h"
#include "engine/input_dispatch.h"
#include "engine/media_list.h"
#include "engine/net_session.h"
#include "engine/palette.h"
#include "engine/res_file.h"
#include "engine/screen.h"
#include "engine/text_table.h"
#include "net/out_of_step.h"
#include "net/startup_window.h"
#include "net/state_check.h"
#include "platform/message_box.h"
#include "rules/dispatcher.h"
#include "rules/preference_rules.h"
#include "rules/session_events.h"
#include "setup/main_menu.h"
#include "world/data_drive.h"
#include "world/file_folders.h"
#include "world/preferences.h"
#include "world/save_header.h"

uint8_t gStartedNetworked = 0;

namespace {

constexpr int32_t kTitleString = 14;
constexpr int32_t kIconLarge = 148;
constexpr uint16_t kMusicDiscTracks = 19;
constexpr uint16_t kQuitGroup = 252;
const char* const kGameFolders[] = {"SAVES", "NETSAVES", "EMAIL", "RANDSCEN"};

// The start-up window was left for play: alone, or with the session's player table set.
void startFromStartupWindow() {
    gNetworkGame = gStartedNetworked = gNet.nPlayers > 1 ? 1 : 0;
    gSessionRunning = 1;
    mainMenuOpen();
}

} // namespace

const char* programString(int32_t id) {
    switch (id) {
    case 1: // the program's name
    case kTitleString:
        return "Dravans 3";
    case 15:
        return "Dravans 3 saved game";
    case 16:
        return "Dravans 3 could not start.";
    default:
        return "";
    }
}

bool isMusicDiscTrackCount(uint16_t tracks) {
    return tracks == kMusicDiscTracks;
}

bool preInitGame() {
    locateDataDrive(); // where music, campaigns and videos may come from
    gNet.nMaxPlayers = kMaxSessionPlayers;
    gNet.pfnHostAnswers = answeredByHost;
    gNet.pfnTakeNested = takenDuringAnotherMessage; // a battle's barrier marks, taken inside its step
    if (int16_t result = gNet.xOpen("NET.INI", dispatchGameMessage, runConnectWindow)) {
        platform::showMessageBox(programString(1), "The network session could not be opened.");
        (void)result;
        return false;
    }
    if (gNet.nPlayers > kMaxSessionPlayers) {
        platform::showMessageBox(programString(1), "A network game holds at most eight players.");
        gNet.xLeave();
        gNet.xUseSolo();
        return false;
    }
    // A game still to be made in the start-up window takes players until it starts.
    gSessionRunning = startupWindowPending() ? 0 : 1;
    gSaveHeader.dwSeed = 0xFFFFFFFFu;
    gStateCheck.start(endOutOfStepGame, true);
    return true;
}

int16_t initGame() {
    if (gScreen) gScreen->xPrepare();
    gResFile.xSetFileName("DATA\\DRV3.RES");
    if (int16_t result = gVorn.xOpenDefault()) return result;
    gVorn.pfnQuitConfirm = confirmAppExit;
    // The session's messages are taken whenever the program is idle (nothing without a session).
    gVorn.pfnNetPoll = [] { gNet.xPoll(); };
    gVorn.xSetTitle(programString(kTitleString));
    gVorn.xSetIcon(kIconLarge, 1);
    installFileFolders();
    gMediaList.xSelectCdDrive(isMusicDiscTrackCount);
    // The preferences' music volume reaches the CD player the moment it is applied.
    gPfnVolumesChanged = [] { gMediaList.xSetCdVolume(gCdVolume); };
    gNetworkGame = gStartedNetworked = gNet.nPlayers > 1 ? 1 : 0;
    gPalette.xLoad("DRV3.PAL"); // a missing palette does not stop the start
    gPalette.xBlackOut();
    xRollDice(1, 1, 1); // seeds the dice from the clock
    if (defineGameCursors() != 0) return kStartupCursorsFailed;
    gTextTable.xLoad("VORNTEXT.TEX"); // without it every text is empty
    loadPreferences();
    gInput.nLabelTextStyle = 1;
    gInput.nLabelTextOffset = -2;
    for (const char* folder : kGameFolders) xMakeDir(folder); // an existing folder is no error
    mainMenuOpen();
    // The start-up window comes over the main menu, which opens again once play is chosen.
    if (startupWindowPending()) startupWindowOpen(startFromStartupWindow);
    return 0;
}

bool confirmAppExit() {
    // Before the first screen there is nobody to ask: the close is what the player chose.
    if (!canOpenDialog()) {
        gNet.xLeave();
        return true;
    }
    auto line = [](uint16_t variant) { return gTextTable.xGetString(kQuitGroup, variant); };
    if (confirmBoxOpen(line(0), line(1), line(2), line(3), nullptr, nullptr, 0, 1) != kConfirmYes)
        return false;
    gNet.xLeave();
    return true;
}

bool shutdownGame() {
    gTextTable.xFree();
    return true;
}
