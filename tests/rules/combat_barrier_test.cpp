// The arrivals at the shared waits of a watched battle, as received from the session: only while a
// computer side's battle can be watched in a network game, and each player only for himself.
#include <gtest/gtest.h>

#include "rules/attack_requests.h"
#include "tests/rules/message_fixture.h"

namespace {

class CombatBarriers : public MessageTest {
protected:
    void SetUp() override {
        MessageTest::SetUp();
        playAs(1, 3);
        personSide(0, 1);
        computerSide(1);
        resetCombatViewBarriers();
    }
    void TearDown() override {
        resetCombatViewBarriers();
        MessageTest::TearDown();
    }
};

TEST_F(CombatBarriers, ArrivalsOutsideAComputerSidesTurnOrFromNoPlayerAreRefused) {
    struct Case {
        const char* what;
        int16_t curSide, players, sender;
    } const refused[] = {
        {"a person's turn", 0, 3, 2},
        {"no side's turn", -1, 3, 2},
        {"a player beyond the session", 1, 3, 3},
        {"a single machine", 1, 1, 0},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        g.nCurSide = c.curSide;
        gNet.nPlayers = c.players;
        EXPECT_EQ(receive(MSG_COMBAT_VIEW_READY, c.sender, {}), MsgVerdict::Reject);
        EXPECT_EQ(receive(MSG_COMBAT_VIEW_DONE, c.sender, {}), MsgVerdict::Reject);
    }
    EXPECT_NE(log.xText().find("arrives at no barrier"), std::string::npos);
    log.xClear();
    // Refused arrivals left no mark: in the computer's turn the barrier waits for all three.
    g.nCurSide = 1;
    gNet.nPlayers = 3;
    EXPECT_EQ(receive(MSG_COMBAT_VIEW_READY, 0, {}), MsgVerdict::Apply);
    EXPECT_EQ(receive(MSG_COMBAT_VIEW_READY, 2, {}), MsgVerdict::Apply);
    EXPECT_FALSE(combatViewBarrierPassed(false)) << "player 1 has not arrived";
    EXPECT_EQ(receive(MSG_COMBAT_VIEW_READY, 1, {}), MsgVerdict::Apply);
    EXPECT_TRUE(combatViewBarrierPassed(false));
    EXPECT_EQ(receive(MSG_COMBAT_VIEW_DONE, 2, {1, 2, 3, 4}), MsgVerdict::Reject) << "a payload it never has";
}

// A driver whose wait gives up lets the barrier go: the battle's end goes on instead of pumping
// for arrivals that never come.
TEST_F(CombatBarriers, AWaitThatGivesUpLetsTheBattlesBarrierGo) {
    g.nCurSide = 1;
    static int pumps;
    pumps = 0;
    setCombatBarrierPump([](bool) {
        if (++pumps == 3) releaseCombatViewBarriers();
    });
    combatViewFinish(1); // nobody else ever arrives at the barrier at the battle's end
    setCombatBarrierPump(nullptr);
    EXPECT_EQ(pumps, 3);
    EXPECT_FALSE(combatViewBarrierPassed(true)) << "the next battle waits again";
}

} // namespace
