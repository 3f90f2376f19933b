#include "world/turn_sequencer.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/file.h"
#include "platform/clock.h"
#include "tests/rules/message_fixture.h"
#include "tests/support/temp_folder.h"
#include "world/history_file.h"

namespace {

class Sequencer : public MessageTest {
protected:
    void SetUp() override {
        MessageTest::SetUp();
        platform::setVirtualClock(true, 1000);
    }
    void TearDown() override {
        platform::setVirtualClock(false);
        MessageTest::TearDown();
    }
    // The sides played in turn from here, `n` of them.
    static std::vector<int> play(int n) {
        std::vector<int> sides;
        for (int i = 0; i < n; ++i) {
            gTurnSequencer.advance();
            sides.push_back(static_cast<int16_t>(gTurnSequencer.currentSide()));
        }
        return sides;
    }
    TempGameFolder folder;
};

TEST_F(Sequencer, AloneEveryLiveSidePlaysInTurnAndRoundsCount) {
    for (int16_t s : {0, 3, 5}) personSide(s, 0);
    gTurnSequencer.init();
    EXPECT_EQ(gTurnSequencer.nOrderCount, 3);
    EXPECT_EQ(play(3), (std::vector<int>{0, 3, 5}));
    EXPECT_EQ(gTurnSequencer.turnNumber(), 1);
    EXPECT_FALSE(folder.exists("HISTORY.DAT"));
    EXPECT_EQ(play(1), (std::vector<int>{0}));
    EXPECT_EQ(gTurnSequencer.turnNumber(), 2);
    EXPECT_TRUE(folder.exists("HISTORY.DAT")) << "the finished round's record";
    EXPECT_FALSE(gTurnSequencer.isWaiting());
}

TEST_F(Sequencer, TheRandomOrderRollsOnlyWithTwoSidesAtOneMachine) {
    g.Options.byTurn = 0x02;
    personSide(4, 0);
    gTurnSequencer.init();
    EXPECT_EQ(xGetRandomSeed(), 1234u) << "one side: no die is rolled";
    for (int16_t s : {0, 1, 2, 3, 5, 6, 7}) personSide(s, static_cast<uint8_t>(s % 2));
    playAs(0, 2);
    gTurnSequencer.init();
    EXPECT_EQ(xGetRandomSeed(), 1234u) << "not in a network game";
    EXPECT_EQ(gTurnSequencer.nOrder[0], 0);
    gNet.xUseSolo();
    gTurnSequencer.init();
    EXPECT_NE(xGetRandomSeed(), 1234u);
}

TEST_F(Sequencer, InANetworkGamePersonsPlayAtOnceAndTheComputerAfter) {
    computerSide(0);
    personSide(1, 0);
    computerSide(2);
    personSide(4, 1);
    playAs(1, 2);
    gTurnSequencer.init();
    EXPECT_EQ(std::vector<int>(gTurnSequencer.nOrder, gTurnSequencer.nOrder + 4),
              (std::vector<int>{1, 4, 0, 2}));
    EXPECT_EQ(play(4), (std::vector<int>{4, 0, 2, 4}));
    EXPECT_EQ(gTurnSequencer.turnNumber(), 2);

    playAs(0, 2);
    gTurnSequencer.init();
    EXPECT_EQ(play(4), (std::vector<int>{1, 0, 2, 1}));
}

TEST_F(Sequencer, AMachineWithoutALiveSideOfItsOwnWaits) {
    personSide(1, 0);
    personSide(2, 1);
    g.Side[2].bAlive = 0;
    playAs(1, 2);
    gTurnSequencer.init();
    EXPECT_TRUE(gTurnSequencer.isWaiting());
}

TEST_F(Sequencer, ASideThatGoesToTheComputerMidRoundPlaysOnceAfterThePersons) {
    for (int16_t s = 0; s < 3; ++s) personSide(s, static_cast<uint8_t>(s));
    playAs(1, 3);
    gTurnSequencer.init();
    EXPECT_EQ(play(1), (std::vector<int>{1}));
    // Player 0 leaves during the round: his side plays as the computer's, after the persons.
    g.Side[0].nController = 2;
    g.Side[2].nPlayer = 1;
    g.Side[1].nPlayer = 0;
    playAs(0, 2);
    gTurnSequencer.nextSide();
    EXPECT_EQ(play(3), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(gTurnSequencer.turnNumber(), 2) << "each round once: the own side is not played again";
}

// Every machine of a network game walks the same rounds: one stop for the persons' turns (its own
// side, or a wait at another's when it plays no live side), then the computer sides in order. A
// machine without a side of its own once went through the persons' sides one round at a time.
TEST_F(Sequencer, EveryMachineOfANetworkGamePlaysTheSameRoundsWithOrWithoutASide) {
    struct Case {
        const char* name;
        int16_t players;
        std::vector<int> player; // per side 0..: its player, -1 the computer's, -2 beaten
        const char* rounds;      // what every machine plays: P the persons' stop, else a computer side
    };
    const Case cases[] = {
        {"five players, four sides", 5, {0, 1, 2, 3}, "1P 2P 3P"},
        {"eight players, four sides", 8, {0, 1, 2, 3}, "1P 2P 3P"},
        {"a player without a side among computers", 3, {-1, 0, -1, -1, 1}, "1P 1c0 1c2 1c3 2P 2c0 2c2 2c3"},
        {"a player whose side is beaten", 2, {0, -2, -1}, "1P 1c2 2P 2c2"},
    };
    for (const Case& c : cases) {
        for (int16_t local = 0; local < c.players; ++local) {
            SCOPED_TRACE(std::string(c.name) + ", player " + std::to_string(local));
            resetGameState();
            for (int16_t s = 0; s < static_cast<int16_t>(c.player.size()); ++s) {
                if (c.player[s] == -1)
                    computerSide(s);
                else
                    personSide(s, static_cast<uint8_t>(std::max(c.player[s], 0)));
                if (c.player[s] == -2) g.Side[s].bAlive = 0;
            }
            playAs(local, c.players);
            gTurnSequencer.init();
            std::string rounds;
            int16_t ownSide = -1;
            for (int16_t s = 0; s < static_cast<int16_t>(c.player.size()); ++s)
                if (c.player[s] == local) ownSide = s;
            while (rounds.size() < std::strlen(c.rounds)) {
                gTurnSequencer.advance();
                const int16_t side = static_cast<int16_t>(gTurnSequencer.currentSide());
                const bool person = g.Side[side].nController == kControllerPerson;
                if (!rounds.empty()) rounds += ' ';
                rounds += std::to_string(gTurnSequencer.turnNumber());
                rounds += person ? "P" : "c" + std::to_string(side);
                if (person) {
                    EXPECT_EQ(side == ownSide, ownSide >= 0) << "a machine stops at its own side";
                }
            }
            EXPECT_EQ(rounds, c.rounds);
        }
    }
}

// The host (side 0) leaves during the persons' turns of a game with a watcher, which waited at side
// 0. Both the machine of side 1 and the watcher then go on alike: when a side beaten in the same
// round makes every machine work out the next side again, side 0 plays as the computer's at once;
// else the next round starts with the persons (the watcher had picked side 0 for it, and once
// played it as the computer's before the persons' turns).
TEST_F(Sequencer, AWatcherWhoseWaitingSidePassesToTheComputerStaysWithTheOthers) {
    for (const bool recount : {true, false}) {
        for (int16_t local : {1, 2}) {
            SCOPED_TRACE("player " + std::to_string(local) + (recount ? ", next side worked out again" : ""));
            resetGameState();
            personSide(0, 0);
            personSide(1, 1);
            playAs(local, 3);
            gTurnSequencer.init();
            EXPECT_EQ(play(1), (std::vector<int>{local == 1 ? 1 : 0}));
            g.Side[0].nController = 2;
            g.Side[1].nPlayer = 0;
            playAs(static_cast<int16_t>(local - 1), 2);
            if (recount) gTurnSequencer.nextSide();
            EXPECT_EQ(play(2), recount ? (std::vector<int>{0, 1}) : (std::vector<int>{1, 0}));
            EXPECT_EQ(gTurnSequencer.turnNumber(), 2);
        }
    }
}

TEST_F(Sequencer, TheTimeLimitKeepsWhatWasLeftAcrossASaveAndTheSavedFormIsExact) {
    personSide(0, 0);
    g.nLimitKind = 1;
    g.nLimitValue = 6; // 60 minutes
    gTurnSequencer.init();
    platform::advanceVirtualClock(25 * 60000);
    gTurnSequencer.dwLastCheck = platform::msClock();
    EXPECT_EQ(gTurnSequencer.minutesLeft(), 35);
    xcFile out;
    ASSERT_TRUE(out.xOpen("SEQ.DAT", xcFile::kCreate, 0));
    ASSERT_TRUE(gTurnSequencer.save(out));
    out.xClose();
    const TurnSequencer saved = gTurnSequencer;

    platform::advanceVirtualClock(500 * 60000);
    TurnSequencer loaded{};
    xcFile in;
    ASSERT_TRUE(in.xOpen("SEQ.DAT", xcFile::kRead, 0));
    ASSERT_TRUE(loaded.load(in));
    EXPECT_EQ(loaded.minutesLeft(), 35);
    EXPECT_EQ(loaded.dwLastCheck, platform::msClock());
    loaded.dwDeadline = saved.dwDeadline;
    loaded.dwLastCheck = saved.dwLastCheck;
    EXPECT_EQ(std::memcmp(&loaded, &saved, sizeof saved), 0) << "every other byte as saved";
    EXPECT_EQ(folder.read("SEQ.DAT").size(), 62u);
}

TEST_F(Sequencer, MinutesLeftCountWholeMinutes) {
    TurnSequencer q{};
    q.dwDeadline = q.dwLastCheck = kSequencerNoClock;
    EXPECT_EQ(q.minutesLeft(), 0) << "no limit";
    q.dwLastCheck = 0xFFFFFF00u; // also across a wrap of the clock
    q.dwDeadline = q.dwLastCheck + 59999;
    EXPECT_EQ(q.minutesLeft(), 0);
    q.dwDeadline = q.dwLastCheck + 60000;
    EXPECT_EQ(q.minutesLeft(), 1);
    q.dwDeadline = q.dwLastCheck - 1;
    EXPECT_EQ(q.minutesLeft(), 0) << "the limit passed";
}

TEST_F(Sequencer, ABlockNamingSidesOutsideTheTableIsRefused) {
    TurnSequencer bad{};
    bad.nOrderCount = 1;
    bad.nOrder[0] = 9;
    xcFile out;
    ASSERT_TRUE(out.xOpen("BAD.DAT", xcFile::kCreate, 0));
    out.xWrite(&bad, sizeof bad);
    out.xClose();
    TurnSequencer q{};
    q.nTurn = 7;
    xcFile in;
    ASSERT_TRUE(in.xOpen("BAD.DAT", xcFile::kRead, 0));
    EXPECT_FALSE(q.load(in));
    EXPECT_EQ(q.nTurn, 7);
}

} // namespace
