// The game's start-up on a copy of the built game folder, with the engine's own steps.
#include "net/startup_window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/anim_cursor.h"
#include "engine/application.h"
#include "engine/bitmap_list.h"
#include "engine/dialog_stack.h"
#include "engine/input_dispatch.h"
#include "engine/media_list.h"
#include "engine/net_session.h"
#include "engine/screen.h"
#include "engine/text_table.h"
#include "platform/file_system.h"
#include "rules/preference_rules.h"
#include "rules/session_events.h"
#include "setup/game_startup.h"
#include "tests/support/temp_folder.h"
#include "world/data_drive.h"
#include "world/game_state.h"
#include "world/preferences.h"
#include "world/save_header.h"

namespace {

// The shell's window, without messages.
const xcHost kWindow = {[] { return false; }, nullptr, nullptr, nullptr};

// Each test starts the real engine on its own copy of the game folder, so it may delete or rewrite
// files freely. The engine keeps its state in globals, which are reset both before and after a
// test.
class GameStartupTest : public ::testing::Test {
protected:
    TempGameFolder folder;

    void SetUp() override {
        ASSERT_TRUE(copyBuiltGameFolder(folder));
        gVorn.xReset();
        gVorn.xSetHost(&kWindow);
        gBmapList.xRemoveAll();
        gInput = xcInput{};
        gScreen = new xcScreen(640, 480);
        g.bRandomMap = 0; // a random map's test may have left its scenario folder in the resolver
    }
    // The dialogs are closed while the engine still runs, and the screen is deleted after the
    // engine has closed. The engine modules are set back because a test replaces one of them, and
    // the volume hook is cleared so that no later test calls into this session.
    void TearDown() override {
        gDialogStack.xCloseMainScreen();
        shutdownGame();
        gVorn.xClose();
        delete gScreen;
        gScreen = nullptr;
        gVorn.xReset();
        gBmapList.xRemoveAll();
        gEngineModules = xDefaultEngineModules();
        gInput = xcInput{};
        gNet.xUseSolo();
        gPfnVolumesChanged = nullptr;
    }
    // A path that does not exist gives false, not an error, so this also serves to show that a
    // folder was not made.
    bool made(const char* name) const { return std::filesystem::is_directory(folder.host(name)); }
};

TEST_F(GameStartupTest, StartsTheEngineThenTheGamesOwnPartsAndMakesItsFolders) {
    std::filesystem::create_directories(folder.host("SAVES")); // an existing folder is no error
    ASSERT_TRUE(preInitGame());
    EXPECT_EQ(gSaveHeader.dwSeed, 0xFFFFFFFFu);
    EXPECT_EQ(gSessionRunning, 1);
    // preInitGame has to come before this for the session and save header checked above. A result
    // of 0 means that all steps succeeded.
    ASSERT_EQ(initGame(), 0);
    EXPECT_STREQ(gVorn.szTitle, "Dravans 3");
    EXPECT_EQ(gVorn.pfnQuitConfirm, &confirmAppExit);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the prefix begins with SCENARIO.
    EXPECT_EQ(gVorn.xGetPathPrefix(1, "MAP.DAT").rfind("SCENARIO\\", 0), 0u) << "the file-kind resolver";
    EXPECT_EQ(gNetworkGame, 0);
    EXPECT_EQ(gStartedNetworked, 0);
    ASSERT_NE(gAnimCursor, nullptr);
    EXPECT_EQ(gAnimCursor->xGetType(), 1);
    EXPECT_STRNE(gTextTable.xGetString(252, 0), "");
    EXPECT_EQ(gInput.nLabelTextStyle, 1);
    EXPECT_EQ(gInput.nLabelTextOffset, -2);
    for (const char* name : {"SAVES", "NETSAVES", "EMAIL", "RANDSCEN"}) EXPECT_TRUE(made(name)) << name;
    // Starts from the current preferences so that the volume is the one value that differs. Level
    // 15 reaches the CD player as 15 * 4096 = 61440.
    PrefsRec loudest = gPrefs;
    loudest.nVolumeA = 15;
    applyPreferences(&loudest);
    EXPECT_EQ(gMediaList.nCdVolume, 61440u) << "the music volume reaches the CD player at once";
}

TEST_F(GameStartupTest, AFailedEngineStepIsReturnedBeforeTheGameSetsAnythingUp) {
    // The picture loader fails with 35, yet initGame returns 11: the caller learns which step
    // failed and not the step's own code.
    gEngineModules.pfnLoadPictures = [] { return int16_t{35}; };
    EXPECT_EQ(initGame(), 11);
    EXPECT_EQ(gVorn.pfnQuitConfirm, nullptr);
    EXPECT_FALSE(made("SAVES"));
}

TEST_F(GameStartupTest, PointersThatCannotBeDefinedEndTheStartUpWithFour) {
    // Removed from the test's copy after the set-up, so the engine itself starts normally and the
    // failure comes at the pointers.
    std::filesystem::remove(folder.host("ART/CURSORS.BMP"));
    EXPECT_EQ(initGame(), kStartupCursorsFailed);
    EXPECT_STREQ(gVorn.szTitle, "Dravans 3") << "the engine and the title were set up before";
    EXPECT_FALSE(made("SAVES")) << "nothing after the pointers";
}

TEST_F(GameStartupTest, TheSettingsFilePlaysAloneUnlessItAsksForANetworkGame) {
    struct Case {
        const char* ini;
        bool window;
    };
    // preInitGame runs again for each file without a tear-down, so the solo passes also show that
    // the network session of the first one is given up. The word is accepted in either case, and
    // the lines after it do not matter for playing alone.
    for (const Case& c : {Case{"NET\r\nShort\r\nLong\r\n", true}, Case{"SOLO\r\n", false},
                          Case{"solo\r\nA\r\nB\r\n", false}}) {
        folder.write("NET.INI", c.ini);
        EXPECT_TRUE(preInitGame()) << c.ini;
        EXPECT_EQ(gNet.nPlayers, 1) << c.ini;
        EXPECT_EQ(startupWindowPending(), c.window)
            << c.ini << ": a network game is made in the start-up window";
        EXPECT_EQ(gNet.bSolo, c.window ? 0u : 1u) << c.ini;
        EXPECT_EQ(gSessionRunning, c.window ? 0 : 1)
            << c.ini << ": the lobby takes players until play starts";
    }
    std::filesystem::remove(folder.host("NET.INI"));
    EXPECT_TRUE(preInitGame()) << "no file: alone";
}

TEST_F(GameStartupTest, TheDataDriveIsTheDiscDriveWithTheMarker) {
    // With no drive configured, the game folder's own disc is in drive D.
    const char* configured = std::getenv("DV3_DRIVES");
    // The value is copied before the variable is removed, because the pointer from getenv need not
    // stay valid after that.
    const std::string saved = configured ? configured : "";
    unsetenv("DV3_DRIVES");
    platform::resetDrives();
    ASSERT_TRUE(preInitGame());
    EXPECT_EQ(gDataDrive, 'D');
    EXPECT_EQ(gDataDriveReady, 1);
    // Drive D goes first, or the search would find its marker again and never come to the drives
    // below.
    platform::removeDrive('D');

    folder.write("disc/D3.DAT", "");
    // Both folders hold the marker file, so the kind of drive decides: F comes before G but is
    // removable, and the disc drive G is taken.
    folder.write("usb/D3.DAT", "");
    platform::setDrive('F', folder.host("usb"), platform::DriveKind::Removable); // not searched
    platform::setDrive('G', folder.host("disc"), platform::DriveKind::CdRom);
    ASSERT_TRUE(preInitGame());
    EXPECT_EQ(gDataDrive, 'G');
    EXPECT_EQ(gDataDriveReady, 1);
    platform::removeDrive('G');
    // No disc drive with the marker is left. The start-up still succeeds and falls back to a fixed
    // letter.
    ASSERT_TRUE(preInitGame());
    EXPECT_EQ(gDataDrive, 'E') << "none found: E";
    if (configured) setenv("DV3_DRIVES", saved.c_str(), 1);
    platform::resetDrives();
}

TEST(MusicDisc, HasNineteenTracks) {
    EXPECT_TRUE(isMusicDiscTrackCount(19));
    EXPECT_FALSE(isMusicDiscTrackCount(18));
    EXPECT_FALSE(isMusicDiscTrackCount(0));
}

} // namespace
