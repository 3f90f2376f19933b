// The turn time limit: the clock text, the deadline on the main screen and the grace in a dialog.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/net_session.h"
#include "mapscreen/main_screen.h"
#include "mapscreen/turn_loop.h"
#include "mapscreen/turn_timer.h"
#include "platform/clock.h"
#include "world/game_state.h"
#include "world/turn_sequencer.h"

namespace {

// Drives the turn timer on a virtual clock and records its service calls in one shared struct,
// where tests count turn endings, dialog closings, sounds and cursors. The fixture starts a
// 90-second turn for a person with the main screen open. Two paths lead on from there:
// updateTurnClock, which ends the turn itself when told to act, and checkTurnTimeout with
// updateTimeoutCursor, which run a grace period first. Several tests change the game, sequencer or
// network globals after the start, as the timer must heed their state at the deadline.
struct Calls {
    int endTurns = 0, closeAlls = 0;
    std::vector<int16_t> sounds;
    std::vector<int32_t> cursors;
} calls;

class TurnTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetGameState();
        calls = {};
        gTurnTimerServices = {[](int16_t) { return ++calls.endTurns; }, [] { ++calls.closeAlls; },
                              [](int16_t e) { calls.sounds.push_back(e); },
                              [](int32_t c) { calls.cursors.push_back(c); }};
        // The 32-bit clock wraps 65,536 ms after this value, before the 90,000 ms deadline, so a
        // plain comparison of clock and deadline would go wrong.
        platform::setVirtualClock(true, 0xFFFF0000u); // the clock wraps during the turn
        g.Options.byTurn = 3 << 3;                    // 90 seconds
        g.nCurSide = 0;
        g.Side[0].nController = kControllerPerson;
        gTurnSequencer.nTurn = 4;
        gTurnSequencer.setWaiting(false);
        gNet.nPlayers = 1;
        gNet.nLocalPlayer = 0;
        for (uint8_t& ended : gPlayerEndedTurn) ended = 0;
        gMainScreenOpen = 1;
        // Comes last, since the deadline is taken from the clock and the limit set above.
        startTurnTimer();
    }
    void TearDown() override {
        platform::setVirtualClock(false);
        resetTurnTimerServices();
        gMainScreenOpen = 0;
        gNet.nPlayers = 1;
    }
    static std::string clockAt(uint32_t ms, int16_t act = 0) {
        // Times count from the start of the turn, not from the previous call.
        platform::setVirtualClock(true, 0xFFFF0000u + ms);
        updateTurnClock(act);
        return turnClockText();
    }
};

TEST_F(TurnTimerTest, TheClockCountsDownTheLimitAndEndsTheTurnOnceAtTheDeadline) {
    EXPECT_EQ(clockAt(0), "1:30");
    // Seconds are rounded down: 89,001 ms are left, which shows as 1:29.
    EXPECT_EQ(clockAt(999), "1:29");
    EXPECT_EQ(clockAt(89999), "0:00");
    EXPECT_EQ(clockAt(90000), "0:00");
    EXPECT_EQ(calls.endTurns, 0) << "text only without bAct";
    EXPECT_EQ(clockAt(90001, 1), "0:00");
    EXPECT_EQ(calls.endTurns, 1);
    EXPECT_EQ(calls.sounds, std::vector<int16_t>{14});

    gPlayerEndedTurn[0] = 1; // a network player who already ended waits for the others
    gNet.nPlayers = 2;
    // This tick and the next are past the deadline too, so the count must stay at the 1 reached
    // above.
    clockAt(95000, 1);
    EXPECT_EQ(calls.endTurns, 1);
    gPlayerEndedTurn[0] = 0;
    gTurnSequencer.setWaiting(true);
    clockAt(96000, 1);
    EXPECT_EQ(calls.endTurns, 1) << "a handed-on turn is not ended";
}

TEST_F(TurnTimerTest, WithoutALimitOrForAComputerSideTheClockIsTheTimeOfDay) {
    g.Side[0].nController = 1;
    EXPECT_EQ(clockAt(200000, 1).size(), 8u); // "HH:MM:SS"
    g.Options.byTurn = 0;
    g.Side[0].nController = kControllerPerson;
    EXPECT_EQ(clockAt(200000, 1).size(), 8u);
    EXPECT_EQ(calls.endTurns, 0);
}

TEST_F(TurnTimerTest, InADialogTheGraceCountsDownWithACursorThenClosesAllAndEndsTheTurn) {
    platform::setVirtualClock(true, 0xFFFF0000u + 89000);
    EXPECT_FALSE(checkTurnTimeout());
    EXPECT_FALSE(updateTimeoutCursor()) << "no grace before the deadline";
    platform::advanceVirtualClock(1000);
    EXPECT_FALSE(checkTurnTimeout()) << "the deadline starts the grace";
    std::vector<int32_t> shown;
    // The cursor is read before the timeout check in each round, and the loop leaves at 20,000 ms
    // without checking, so the call that ends the turn is left for after the loop.
    for (int ms = 0;; ms += 1000) {
        ASSERT_TRUE(updateTimeoutCursor());
        shown.push_back(calls.cursors.back());
        if (ms == 20000) break;
        EXPECT_FALSE(checkTurnTimeout()) << ms;
        platform::advanceVirtualClock(1000);
    }
    std::vector<int32_t> expected;
    // Seconds 20 to 2 give cursors 36 to 18; with 17 for the last second that makes 20 cursors,
    // and 19 changes between them.
    for (int s = 20; s >= 2; --s) expected.push_back(16 + s);
    expected.push_back(17);
    expected.push_back(2); // over: the computer turn's cursor
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(calls.sounds, std::vector<int16_t>(19, 20)) << "a tick at each change of the seconds";
    EXPECT_TRUE(checkTurnTimeout());
    EXPECT_EQ(calls.closeAlls, 1);
    EXPECT_EQ(calls.endTurns, 1);
    EXPECT_FALSE(updateTimeoutCursor()) << "the grace is over";
}

TEST_F(TurnTimerTest, TheGraceEndsNothingForAnotherSideTurnOrAnAlreadyEndedPlayer) {
    struct Case {
        const char* name;
        void (*change)();
    } const cases[] = {
        {"another side", [] { g.nCurSide = 1, g.Side[1].nController = kControllerPerson; }},
        {"another turn", [] { gTurnSequencer.nTurn = 5; }},
        {"already ended", [] { gNet.nPlayers = 2, gPlayerEndedTurn[0] = 1; }},
        {"handed on", [] { gTurnSequencer.setWaiting(true); }},
        {"main screen closed", [] { gMainScreenOpen = 0; }},
        {"game ended", [] { g.bGameEnded = 1; }},
    };
    for (const Case& c : cases) {
        // Run again by hand because each case alters globals that would spoil the next one.
        SetUp();
        platform::setVirtualClock(true, 0xFFFF0000u + 90000);
        ASSERT_FALSE(checkTurnTimeout());
        c.change();
        // 30 seconds outlast the 20-second grace, so only the change can hold the ending back.
        platform::advanceVirtualClock(30000);
        EXPECT_FALSE(checkTurnTimeout()) << c.name;
        EXPECT_FALSE(checkTurnTimeout()) << c.name;
        EXPECT_EQ(calls.endTurns, 0) << c.name;
        EXPECT_EQ(calls.closeAlls, 0) << c.name;
    }
}

TEST_F(TurnTimerTest, ASuspendedTimerNeverRunsOutUntilTheNextStart) {
    suspendTurnTimer();
    platform::advanceVirtualClock(20000000u); // far past the 10,000,000 ms of the suspension
    EXPECT_FALSE(checkTurnTimeout());
    platform::advanceVirtualClock(30000);
    EXPECT_FALSE(checkTurnTimeout());
    updateTurnClock(1);
    EXPECT_EQ(calls.endTurns, 0);
    // Though 20,030,000 ms have passed, the full suspension is left again: the deadline moves on
    // instead of expiring. Unsigned subtraction keeps this right across a wrap.
    EXPECT_EQ(getTurnDeadline() - platform::msClock(), 10000000u);
    startTurnTimer();
    EXPECT_EQ(getTurnDeadline() - platform::msClock(), 90000u);
}

} // namespace
