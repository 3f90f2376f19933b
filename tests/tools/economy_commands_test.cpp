// The driver's production, purchase and vectoring commands post what a player's commands would.

#include <gtest/gtest.h>

#include <cstring>

#include "engine/debug_log.h"
#include "engine/net_session.h"
#include "rules/dispatcher.h"
#include "tests/support/temp_folder.h"
#include "tools/sim/sim_fixture.h"
#include "tools/sim/sim_script.h"
#include "world/game_state.h"

namespace {

// Runs short scripts against a small built game and checks the cities afterwards. SetUp makes
// dispatchGameMessage the network's message handler, so that what the commands post is carried out
// on g. run() writes the script to a file, loads it and runs it for one side.
class EconomyCommands : public ::testing::Test {
protected:
    void SetUp() override {
        dv3sim::buildTestGame();
        g.nCurSide = 0;
        previous = gNet.pfnMessageHandler;
        gNet.pfnMessageHandler = dispatchGameMessage;
    }
    // The handler is global, so the earlier one is put back for later tests.
    void TearDown() override { gNet.pfnMessageHandler = previous; }
    dv3sim::CommandResult run(const char* script, int16_t side) {
        folder.write("script.txt", script);
        dv3sim::SimScript s;
        std::string error;
        EXPECT_TRUE(s.load(folder.host("script.txt"), error)) << error;
        return s.run(1, side);
    }
    TempGameFolder folder;
    xcDebugCapture log;
    xcNet::MessageHandler previous = nullptr;
};

TEST_F(EconomyCommands, BuyProduceAndVectorTheChosenCity) {
    // The first two numbers of each line match the 1 and the side given to s.run().
    EXPECT_EQ(run("1 0 city 0\n1 0 buy 0\n1 0 vector 1\n", 0), dv3sim::CommandResult::EndTurn);
    const CityRec& c = g.City[0];
    EXPECT_STREQ(c.szProd[0], "SPEAR");
    EXPECT_EQ(c.nCurSlot, 0);
    EXPECT_EQ(c.nTurnsLeft, 2);
    EXPECT_EQ(c.nVectorTo, 1);

    // Slot -1 stops production, which leaves no turns to wait.
    run("1 0 produce -1\n", 0);
    EXPECT_EQ(c.nTurnsLeft, 0);
    // The second command does not disturb the two turns that slot 0 needs.
    run("1 0 produce 0\n1 0 produce 3\n", 0);
    EXPECT_EQ(c.nTurnsLeft, 2);
}

// A city the side does not own is passed over with a line in the log.
TEST_F(EconomyCommands, AnotherSidesCityIsLeftAlone) {
    run("1 1 city 0\n1 1 buy 0\n1 1 vector 3\n", 1);
    EXPECT_EQ(g.City[0].szProd[0][0], '\0');
    // -1 means that the city vectors nowhere.
    EXPECT_EQ(g.City[0].nVectorTo, -1);
    EXPECT_NE(log.xText().find("no city of the side"), std::string::npos);
}

} // namespace
