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
#include "tests/net/net_window_fixture.h"
#include "world/game_state.h"

namespace {

class TurnWindows : public NetWindowTest {
protected:
    void SetUp() override {
        // Saved before anything that can fail, because GoogleTest runs TearDown even after a fatal
        // failure in SetUp, and the folder is put back from this.
        previous_ = platform::workingFolder();
        platform::setWorkingFolder(DV3_GAME_DIR);
        // A fatal failure inside a helper returns only from that helper; the macro makes SetUp
        // stop as well.
        ASSERT_NO_FATAL_FAILURE(openEngine());
        resetGameState();
        gTurnSync = TurnSyncState{};
        // Sides 0 to 4 go to players 0, 1, 2, 0, 1, and side 3 alone is not a person's. Side 4 is
        // beaten below, yet player 1 still has side 1 alive.
        for (int16_t s = 0; s < 5; ++s) {
            SideRec& side = g.Side[s];
            side.bInGame = side.bAlive = 1;
            side.nController = s == 3 ? 1 : kControllerPerson;
            side.nPlayer = static_cast<uint8_t>(s % 3);
            std::snprintf(side.szName, sizeof side.szName, "Side %d", s + 1);
        }
        g.Side[4].bAlive = 0;
        // The windows open over the main menu, as after a load.
        ASSERT_NO_FATAL_FAILURE(openMainMenuScreen());
    }
    void TearDown() override {
        closeEngine();
        platform::setWorkingFolder(previous_);
    }
    std::string previous_;
};

TEST_F(TurnWindows, TheTurnStartWaitShowsWhoIsReady) {
    // The wait's state is set by hand before the window opens, so there is one ready player to
    // show and no message has to arrive first.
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
    // The claims come after sideAssignOpen, which sets the starting claim states. Sides 0 and 1
    // are then held, while the others keep the state they opened with.
    msgSideClaimState(0, 0, kClaimOwn);
    msgSideClaimState(1, 1, kClaimOwn);
    shoot("side_assign.bmp");
}

} // namespace
