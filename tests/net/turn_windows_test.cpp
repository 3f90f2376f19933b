// The turn windows as the game folder builds them, on the headless display: what a player sees.
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/application.h"
#include "engine/dialog_stack.h"
#include "engine/palette.h"
#include "engine/res_file.h"
#include "engine/screen.h"
#include "engine/text_table.h"
#include "net/turn_sync.h"
#include "net/turn_wait_window.h"
#include "platform/display.h"
#include "platform/file_system.h"
#include "world/game_state.h"

namespace {

class TurnWindows : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = platform::workingFolder();
        platform::setWorkingFolder(DV3_GAME_DIR);
        gVorn.xReset();
        gVorn.xSetHost(&host_);
        gScreenWidth = 640;
        gScreenHeight = 480;
        screen_ = new xcScreen(640, 480);
        gScreen = screen_;
        gResFile.xSetFileName("DATA\\DRV3.RES");
        ASSERT_EQ(gVorn.xOpenDefault(), 0);
        gPalette.xLoad("DRV3.PAL");
        gTextTable.xLoad();
        resetGameState();
        gTurnSync = TurnSyncState{};
        for (int16_t s = 0; s < 5; ++s) {
            SideRec& side = g.Side[s];
            side.bInGame = side.bAlive = 1;
            side.nController = s == 3 ? 1 : kControllerPerson;
            side.nPlayer = static_cast<uint8_t>(s % 3);
            std::snprintf(side.szName, sizeof side.szName, "Side %d", s + 1);
        }
        g.Side[4].bAlive = 0;
        // The windows open over the main menu, as after a load.
        ASSERT_EQ(gDialogStack.xOpenMainScreen(1, nullptr, nullptr, nullptr, nullptr, nullptr, -1), 0);
        gDialogStack.xDrawDirty();
    }
    void TearDown() override {
        gDialogStack.xCloseAll();
        gDialogStack.xCloseMainScreen();
        gVorn.xReset();
        delete screen_;
        gScreen = nullptr;
        platform::setWorkingFolder(previous_);
    }
    static void shoot(const char* name) {
        const std::string dir = std::string(DV3_BINARY_DIR) + "/screenshots";
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(platform::display().saveScreenshot(dir + "/" + name));
    }
    xcHost host_;
    xcScreen* screen_ = nullptr;
    std::string previous_;
};

TEST_F(TurnWindows, TheTurnStartWaitShowsWhoIsReady) {
    gTurnSync.abTurnReady[1] = 1;
    gTurnSync.bTurnWaitOpen = true;
    turnWaitWindowOpen();
    ASSERT_EQ(gDialogStack.xGetCurrentId(), 12u);
    shoot("turn_wait.bmp");
    turnWaitWindowClose();
    EXPECT_EQ(gDialogStack.nCount, 0);
}

TEST_F(TurnWindows, TheSideAssignmentListsEverySide) {
    sideAssignOpen();
    ASSERT_EQ(gDialogStack.xGetCurrentId(), 107u);
    msgSideClaimState(0, 0, kClaimOwn);
    msgSideClaimState(1, 1, kClaimOwn);
    shoot("side_assign.bmp");
}

} // namespace
