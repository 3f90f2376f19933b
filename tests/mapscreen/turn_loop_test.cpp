#include "mapscreen/turn_loop.h"

#include <string>

#include "engine/application.h"
#include "net/turn_sync.h"
#include "platform/clock.h"
#include "rules/war_services.h"
#include "tests/rules/message_fixture.h"
#include "tests/support/temp_folder.h"
#include "world/options_records.h"
#include "world/turn_sequencer.h"

namespace {

class TurnLoop : public MessageTest {
protected:
    void SetUp() override {
        MessageTest::SetUp();
        std::fill(std::begin(gPlayerEndedTurn), std::end(gPlayerEndedTurn), uint8_t{0});
        gTurnLoopPending = 0;
        gTurnLoopServices = TurnLoopServices{};
        gTurnLoopServices.playComputerTurn = playComputerTurn;
        gPlayed.clear();
        gMailed.clear();
        platform::setVirtualClock(true, 1000);
        // Every side holds a city (a side without one is beaten) and is at war with the others.
        g.nCity = kPlayingSides;
        for (int16_t s = 0; s < kPlayingSides; ++s) {
            g.City[s].nLevel = 1;
            g.City[s].nOwner = static_cast<uint8_t>(s);
            g.Side[s].nCapital = -1;
            for (int16_t t = 0; t < kPlayingSides; ++t)
                g.Diplomacy[s].nState[t] = g.Diplomacy[s].nProposal[t] = s == t ? 0 : 2;
        }
    }
    void TearDown() override {
        gTurnLoopServices = TurnLoopServices{};
        platform::setVirtualClock(false);
        MessageTest::TearDown();
    }
    TempGameFolder folder;
    static inline std::vector<int16_t> gPlayed; // computer sides played, in order
    static inline std::vector<std::string> gMailed;

    static int16_t current() { return static_cast<int16_t>(gTurnSequencer.currentSide()); }
    // Notes the side; a loop that would never stop has every city razed after 50 computer turns,
    // so that every side is beaten and the test fails instead of hanging.
    static void playComputerTurn() {
        gPlayed.push_back(gTurnSequencer.nSide);
        if (gPlayed.size() >= 50)
            for (int16_t c = 0; c < g.nCity; ++c) g.City[c].nLevel = 0;
    }
};

TEST_F(TurnLoop, OneEndTurnPlaysEveryComputerSideBeforeTheNextPersonsTurn) {
    personSide(0, 0);
    for (int16_t s : {1, 2, 3}) computerSide(s);
    gTurnSequencer.init();
    EXPECT_EQ(runTurnLoop(), 1);
    EXPECT_EQ(current(), 0);
    EXPECT_TRUE(gPlayed.empty());
    g.nCurSide = 0;
    EXPECT_EQ(endTurn(0), 1);
    EXPECT_EQ(gPlayed, (std::vector<int16_t>{1, 2, 3}));
    EXPECT_EQ(current(), 0) << "the person's next turn";
    EXPECT_EQ(gTurnSequencer.nTurn, 2);
}

// The only person resigns: play is over (back to the main menu), the computer sides do not play on
// without end.
TEST_F(TurnLoop, PlayEndsWhenEveryPersonIsOut) {
    personSide(0, 0);
    for (int16_t s : {1, 2, 3}) computerSide(s);
    gTurnSequencer.init();
    ASSERT_EQ(runTurnLoop(), 1);
    g.Side[0].bAlive = 0; // what the resign message does to the side
    g.nCurSide = 0;
    EXPECT_EQ(endTurn(0), 0);
    EXPECT_TRUE(gPlayed.empty());
    EXPECT_EQ(g.bGameEnded, 1);
    EXPECT_EQ(appliedCount(MSG_NEW_GAME), 1);
}

// A game the computer alone plays from the start goes on until a quit, which ends the loop between
// two computer sides.
TEST_F(TurnLoop, AQuitStopsTheComputerSidesBetweenTwoTurns) {
    for (int16_t s : {0, 1, 2}) computerSide(s);
    gTurnLoopServices.playComputerTurn = [] {
        playComputerTurn();
        if (gPlayed.size() == 5) gVorn.xPostQuit(0);
    };
    gTurnSequencer.init();
    EXPECT_EQ(runTurnLoop(), 0);
    EXPECT_EQ(gPlayed.size(), 5u);
    gVorn.xReset();
}

TEST_F(TurnLoop, HotSeatSidesTakeTurnsWithTheComputerBetweenAndDeadSidesPassedOver) {
    personSide(0, 0);
    computerSide(1);
    personSide(2, 0);
    computerSide(3);
    personSide(4, 0);
    gTurnSequencer.init();
    g.Side[4].bAlive = 0; // beaten after the order was made
    runTurnLoop();
    std::vector<int16_t> persons{current()};
    for (int i = 0; i < 3; ++i) {
        g.nCurSide = current();
        endTurn(0);
        persons.push_back(current());
    }
    EXPECT_EQ(persons, (std::vector<int16_t>{0, 2, 0, 2}));
    EXPECT_EQ(gPlayed, (std::vector<int16_t>{1, 3, 1}));
}

TEST_F(TurnLoop, AnEmailGameHandsTheFirstPersonTurnOverAsAFileEvenToTheViewingSide) {
    personSide(0, 0);
    computerSide(1);
    optPlayByEmail.set(g.Options, 1);
    g.nViewSide = 0;
    gTurnLoopServices.makePbemFileName = [](int16_t side, int16_t turn, char* name, int size) {
        std::snprintf(name, static_cast<size_t>(size), "T_P%d_T%d", side, turn);
    };
    gTurnLoopServices.pbemSendOpen = [](int16_t, const char* name) { gMailed.emplace_back(name); };
    gTurnSequencer.init();
    EXPECT_EQ(runTurnLoop(), 1);
    EXPECT_EQ(gMailed, (std::vector<std::string>{"T_P0_T1"}));
    // Once a person's turn was seen here, the viewing side plays on this machine.
    gTurnSequencer.bHumanTurnSeen = 1;
    g.nCurSide = 0;
    endTurn(0);
    EXPECT_EQ(gMailed.size(), 1u);
    EXPECT_EQ(gPlayed, (std::vector<int16_t>{1}));
}

// The host of three players ends the round once every player with a live person side has ended.
TEST_F(TurnLoop, TheHostEndsTheRoundWhenEveryPlayerWithALiveSideHasEnded) {
    playAs(0, 3);
    personSide(0, 0);
    personSide(1, 1); // player 1's first side is beaten, his second lives
    personSide(4, 1);
    g.Side[1].bAlive = 0;
    personSide(2, 2);
    g.Side[2].bAlive = 0; // player 2 only watches
    gTurnSequencer.init();
    g.nCurSide = 0;
    EXPECT_EQ(endTurn(0), 1);
    EXPECT_EQ(appliedCount(MSG_END_TURN), 1);
    EXPECT_TRUE(gTurnSequencer.isWaiting());
    EXPECT_EQ(appliedCount(MSG_ALL_ENDED_TURN), 0) << "player 1 still plays side 4";
    static std::vector<int16_t> sounds;
    sounds.clear();
    gWarServices.playSoundEffect = [](int16_t effect, int16_t) { sounds.push_back(effect); };
    receive(MSG_END_TURN, 1, bytesOf(SideMsg{4}));
    gWarServices = WarServices{};
    EXPECT_EQ(appliedCount(MSG_ALL_ENDED_TURN), 1);
    EXPECT_EQ(sounds, std::vector<int16_t>{14}) << "every machine hears that all have ended";
    EXPECT_EQ(gTurnLoopPending, 1);
    for (uint8_t e : gPlayerEndedTurn) EXPECT_EQ(e, 0);
}

TEST_F(TurnLoop, APlayerWhoLeavesWhileTheOthersWaitNoLongerHoldsUpTheRound) {
    playAs(0, 3);
    personSide(0, 0);
    personSide(1, 1);
    personSide(2, 2);
    receive(MSG_END_TURN, 2, bytesOf(SideMsg{2}));
    g.nCurSide = 0;
    endTurn(0);
    EXPECT_EQ(appliedCount(MSG_ALL_ENDED_TURN), 0);
    // Player 1 leaves: his side goes to the computer and player 2 becomes player 1.
    g.Side[1].nController = 2;
    g.Side[2].nPlayer = 1;
    playAs(0, 2);
    dropPlayerFromEndTurn(1);
    EXPECT_EQ(gPlayerEndedTurn[1], 0) << "cleared with the end of the round";
    EXPECT_EQ(appliedCount(MSG_ALL_ENDED_TURN), 1);
}

TEST_F(TurnLoop, AGuestNeverEndsTheRoundAndAForgedEndIsRefused) {
    playAs(1, 2);
    personSide(0, 0);
    personSide(1, 1);
    receive(MSG_END_TURN, 0, bytesOf(SideMsg{0}));
    g.nCurSide = 1;
    endTurn(0);
    EXPECT_EQ(appliedCount(MSG_ALL_ENDED_TURN), 0) << "only the host decides";
    // An end of turn for a side the sender does not play, and the round's end from a guest.
    playAs(0, 3);
    personSide(2, 2);
    EXPECT_EQ(receive(MSG_END_TURN, 2, bytesOf(SideMsg{1})), MsgVerdict::Reject);
    EXPECT_EQ(receive(MSG_ALL_ENDED_TURN, 2, bytesOf(SeedMsg{7})), MsgVerdict::Reject);
    EXPECT_EQ(gTurnLoopPending, 0);
}

// The host plays no side: it waits at the guest's side, and once the round ends it still plays the
// computer's sides for everybody and waits at the guest's next turn.
TEST_F(TurnLoop, AHostWithoutASideOfItsOwnPlaysTheComputersTurnsAfterEachRound) {
    playAs(0, 2);
    personSide(0, 1);
    computerSide(1);
    gTurnSequencer.init();
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        const int ready = appliedCount(MSG_READY_FOR_TURN);
        EXPECT_EQ(runTurnLoop(), 1);
        EXPECT_EQ(current(), 0);
        EXPECT_TRUE(gTurnSync.bTurnWaitOpen) << "the host waits for the guest's turn, it does not play it";
        EXPECT_EQ(appliedCount(MSG_READY_FOR_TURN), ready + 1);
        EXPECT_EQ(g.bGameEnded, 1) << "this machine only watches";
        receive(MSG_READY_FOR_TURN, 1, {});
        EXPECT_EQ(appliedCount(MSG_ALL_READY_FOR_TURN), round) << "the host releases the guest's wait";
        receive(MSG_END_TURN, 1, bytesOf(SideMsg{0}));
        ASSERT_EQ(gTurnLoopPending, 1);
        gTurnLoopPending = 0;
    }
    EXPECT_EQ(gPlayed, (std::vector<int16_t>{1})) << "the computer's side between the rounds";
    EXPECT_EQ(gTurnSequencer.nTurn, 2);
}

TEST_F(TurnLoop, TheSharedCheckCountsAnyLiveSideOfAPlayer) {
    playAs(0, 3);
    personSide(0, 0);
    personSide(3, 1);
    personSide(5, 1);
    g.Side[3].bAlive = 0;
    computerSide(4);
    struct Case {
        uint8_t ended[kTurnPlayers];
        int16_t but;
        bool expected;
    };
    const Case cases[] = {
        {{1, 0}, -1, false}, // player 1 still plays side 5
        {{1, 1}, -1, true},  // player 2 has no side
        {{0, 1}, 0, true},   // the host left out
        {{0, 0}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.but);
        EXPECT_EQ(everyPlayerEnded(c.ended, c.but), c.expected);
    }
}

} // namespace
