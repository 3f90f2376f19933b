#include "net/turn_sync.h"

#include <functional>

#include "engine/application.h"
#include "rules/message_senders.h"
#include "rules/movement.h"
#include "tests/rules/message_fixture.h"
#include "world/preferences.h"

namespace {

class TurnSync : public MessageTest {
protected:
    void SetUp() override {
        MessageTest::SetUp();
        gTurnSync = TurnSyncState{};
        setTurnSyncPump(pump);
        gPumpStep = nullptr;
    }
    void TearDown() override {
        setTurnSyncPump(nullptr);
        gPumpStep = nullptr;
        MessageTest::TearDown();
    }
    // The waits' pump: each step runs the next thing the other machines do.
    static inline std::function<void()> gPumpStep;
    static void pump(bool) {
        ASSERT_TRUE(gPumpStep) << "a wait that nothing answers";
        gPumpStep();
    }
    static std::vector<AppliedMsg> sent(int16_t id) {
        std::vector<AppliedMsg> out;
        for (const AppliedMsg& m : gApplied)
            if (m.id == id) out.push_back(m);
        return out;
    }
    static std::vector<int16_t> ids() {
        std::vector<int16_t> out;
        for (const AppliedMsg& m : gApplied) out.push_back(m.id);
        return out;
    }
};

// The host of three players: player 0 plays side 0, player 1 sides 1 (beaten) and 4, player 2 side 2
// (beaten only).
class HostOfThree : public TurnSync {
protected:
    void SetUp() override {
        TurnSync::SetUp();
        playAs(0, 3);
        personSide(0, 0);
        personSide(1, 1);
        personSide(4, 1);
        personSide(2, 2);
        g.Side[1].bAlive = 0;
        g.Side[2].bAlive = 0;
        computerSide(3);
    }
};

TEST_F(HostOfThree, TheTurnStartsOnceEveryPlayerWithALiveSideIsReady) {
    turnWaitOpen();
    EXPECT_EQ(appliedCount(MSG_READY_FOR_TURN), 1) << "the host says it is ready itself";
    // Player 1's first side is beaten but his second lives: he is waited for. Player 2 has none alive.
    EXPECT_EQ(appliedCount(MSG_ALL_READY_FOR_TURN), 0);
    EXPECT_EQ(receive(MSG_READY_FOR_TURN, 1, {}), MsgVerdict::Apply);
    EXPECT_EQ(appliedCount(MSG_ALL_READY_FOR_TURN), 1);
    EXPECT_FALSE(gTurnSync.bTurnWaitOpen);
    for (uint8_t r : gTurnSync.abTurnReady) EXPECT_EQ(r, 0) << "cleared for the next turn";
}

TEST_F(HostOfThree, AReadyPlayerWhoLeavesLetsTheOthersGoOn) {
    g.Side[1].bAlive = 1; // now player 1 is waited for
    turnWaitOpen();
    EXPECT_EQ(appliedCount(MSG_ALL_READY_FOR_TURN), 0);
    // Player 2 says he is ready, then player 1 leaves: 2 becomes 1 and nobody is missing.
    EXPECT_EQ(receive(MSG_READY_FOR_TURN, 2, {}), MsgVerdict::Apply);
    EXPECT_EQ(appliedCount(MSG_ALL_READY_FOR_TURN), 0);
    for (int16_t s : {1, 4}) g.Side[s].nController = 2; // his sides went to the computer
    g.Side[2].nPlayer = 1;
    playAs(0, 2);
    turnWaitPlayerLeft(1);
    EXPECT_EQ(appliedCount(MSG_ALL_READY_FOR_TURN), 1) << "player 2's entry moved down with him";
}

TEST_F(HostOfThree, TheEndOfAComputerTurnWaitsAtBothBarriersForEveryPlayer) {
    // The guests arrive while the host waits; the host plays between the barriers.
    int step = 0;
    gPumpStep = [&] {
        if (++step == 1) {
            receive(MSG_AI_TURNS_BEGIN, 1, {});
            receive(MSG_AI_TURNS_BEGIN, 2, {});
        } else {
            receive(MSG_AI_TURNS_END, 2, {});
            receive(MSG_AI_TURNS_END, 1, {});
        }
    };
    gTurnSequencer.init();
    gTurnSequencer.nSide = 3;
    syncComputerTurn();
    EXPECT_EQ(step, 2);
    std::vector<int16_t> order;
    for (int16_t id : ids())
        if (id == MSG_AI_TURNS_BEGIN || id == MSG_AI_TURNS_DONE || id == MSG_AI_TURNS_END)
            order.push_back(id);
    const std::vector<int16_t> expected = {MSG_AI_TURNS_BEGIN, MSG_AI_TURNS_BEGIN, MSG_AI_TURNS_BEGIN,
                                           MSG_AI_TURNS_DONE,  MSG_AI_TURNS_END,   MSG_AI_TURNS_END,
                                           MSG_AI_TURNS_END};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(gTurnSync.bAiBeginWait, 1) << "armed again for the next computer turn";
    EXPECT_EQ(gTurnSync.bAiEndWait, 1);
    for (int p = 0; p < kTurnSyncPlayers; ++p) EXPECT_EQ(gTurnSync.abAiBegin[p] + gTurnSync.abAiEnd[p], 0);
}

// The host marks the invisible and the casters at a computer side's turn start after its production
// came, the guests before it: an army produced beside an invisible one, and a spell cast meanwhile,
// are marked on every machine once the first barrier opens, and not before.
TEST_F(HostOfThree, TheFirstBarrierOfAComputerTurnMarksTheInvisibleAndTheCastersAgain) {
    g.nArmy = 3;
    for (int16_t i : {1, 2}) {
        ArmyRec& a = g.Army[i];
        a.nX = 4;
        a.nY = 4;
        armyInUse.set(a, 1);
        armySide.set(a, 3);
    }
    armySlot.set(g.Army[1], 2);
    g.ArmyType[3][2].Ability.nCode = BONUS_INVISIBLE;
    g.Spell[0].bActive = 1;
    g.Spell[0].nCaster = 2;
    auto marked = [] { return std::pair{armyInvisible(g.Army[1]) != 0, armyCaster(g.Army[2]) != 0}; };
    EXPECT_EQ(receive(MSG_AI_TURNS_BEGIN, 1, {}), MsgVerdict::Apply);
    EXPECT_EQ(receive(MSG_AI_TURNS_BEGIN, 2, {}), MsgVerdict::Apply);
    EXPECT_EQ(marked(), std::pair(false, false)) << "the host has not come to the barrier";
    EXPECT_EQ(receive(MSG_AI_TURNS_BEGIN, 0, {}), MsgVerdict::Apply);
    EXPECT_EQ(gTurnSync.bAiBeginWait, 0);
    EXPECT_EQ(marked(), std::pair(true, true));
}

// A guest waits for the host's computer turn and the host leaves, before the first barrier or in the
// middle of the turn. The guest who hosts now plays the turn on and ends it, unless another machine
// is past its end already (the old host's end reached it, so the turn was over); any other guest
// waits for the new host's end.
TEST_F(TurnSync, WhenTheHostLeavesInAComputerTurnTheNewHostPlaysItOn) {
    const struct {
        const char* what;
        int16_t local, players; // this machine before the departure
        bool atFirstBarrier;    // the host leaves before he reached the first barrier
        bool anotherHadTheEnd;  // another guest has passed the old host's end
        bool playsOn;           // this machine plays the side's turn on
    } cases[] = {
        {"the only guest, in the turn", 1, 2, false, false, true},
        {"the only guest, at the first barrier", 1, 2, true, false, true},
        {"the next host of three", 1, 3, false, false, true},
        {"the next host, another past the end", 1, 3, false, true, false},
        {"a guest who stays a guest", 2, 3, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gTurnSync = TurnSyncState{};
        gApplied.clear();
        playAs(c.local, c.players);
        personSide(0, 0);
        personSide(1, 1);
        computerSide(3);
        gTurnSequencer.init();
        gTurnSequencer.nSide = 3;
        const int16_t others = static_cast<int16_t>(c.players - 1); // after the departure
        const int16_t after = static_cast<int16_t>(c.local - 1);
        int step = 0;
        gPumpStep = [&] {
            ++step;
            if (step == 1) {
                for (int16_t p = 0; p < c.players; ++p)
                    if (p != c.local && (p != 0 || !c.atFirstBarrier)) receive(MSG_AI_TURNS_BEGIN, p, {});
                if (!c.atFirstBarrier) return;
            }
            if (gNet.nPlayers == c.players) {
                // A player who is not the host cannot end the host's turn for him.
                const int16_t guest = c.local == 1 ? 2 : 1;
                if (guest < c.players) {
                    EXPECT_EQ(receive(MSG_AI_TURNS_DONE, guest, {}), MsgVerdict::Reject);
                }
                // The host leaves: the players behind him move down one.
                if (c.anotherHadTheEnd) receive(MSG_AI_TURNS_END, 2, {});
                playAs(after, others);
                g.Side[0].nController = 2; // his side goes to the computer
                g.Side[1].nPlayer = 0;
                computerTurnPlayerLeft(0);
                return;
            }
            if (after != 0 && appliedCount(MSG_AI_TURNS_DONE) == 0) {
                receive(MSG_AI_TURNS_DONE, 0, {}); // the new host ends the turn
                return;
            }
            for (int16_t p = 0; p < others; ++p)
                if (p != after && !(c.anotherHadTheEnd && p == 1)) receive(MSG_AI_TURNS_END, p, {});
        };
        syncComputerTurn();
        EXPECT_LT(step, 10) << "no wait was left to fail";
        int ownAiMessages = 0, ownEnds = 0;
        for (const AppliedMsg& m : gApplied) {
            ownAiMessages += m.sender == after && m.id == MSG_AI_PROGRESS;
            ownEnds += m.sender == after && m.id == MSG_AI_TURNS_DONE;
        }
        EXPECT_EQ(ownAiMessages > 0, c.playsOn);
        EXPECT_EQ(ownEnds, after == 0 ? 1 : 0) << "the new host ends the turn, and nobody else";
        EXPECT_EQ(appliedCount(MSG_AI_TURNS_DONE), 1);
        EXPECT_EQ(gTurnSync.bAiEndWait, 1) << "past the last barrier";
    }
}

// The window closed or a signal came while a guest waits for the host's computer turn: every wait
// ends, so the program can.
TEST_F(TurnSync, AQuitEndsTheWaitsOfAComputerTurn) {
    playAs(1, 2);
    personSide(0, 0);
    personSide(1, 1);
    computerSide(3);
    gTurnSequencer.init();
    gTurnSequencer.nSide = 3;
    int step = 0;
    gPumpStep = [&] {
        gVorn.xPostQuit(143);
        // Waits that ignored the quit are let go after a few passes: the test fails, it does not hang.
        if (++step > 10) gTurnSync.bAiBeginWait = gTurnSync.bAiTurnWait = gTurnSync.bAiEndWait = 0;
    };
    syncComputerTurn();
    gVorn.xReset();
    EXPECT_EQ(step, 1) << "neither the barriers nor the host's turn are waited for";
}

// A guest's word counts for him alone, and the host's words only from the host.
TEST_F(HostOfThree, ForgedBarrierAndAssignmentMessagesAreRefused) {
    g.Side[1].bAlive = 1;
    turnWaitOpen();
    struct Case {
        int16_t id;
        std::vector<uint8_t> payload;
    };
    uint8_t assign[16] = {};
    const Case hostOnly[] = {
        {MSG_ALL_READY_FOR_TURN, {}},
        {MSG_AI_TURNS_DONE, {}},
        {MSG_SIDE_ASSIGNMENT, {assign, assign + 16}},
        {MSG_SIDE_ASSIGNMENT_CANCEL, {}},
        {MSG_SIDE_CLAIM_STATE, bytesOf(ClaimSideMsg{1, 4, 1})},
    };
    for (const Case& c : hostOnly) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(receive(c.id, 2, c.payload), MsgVerdict::Reject);
    }
    EXPECT_TRUE(gTurnSync.bTurnWaitOpen) << "the wait is still up";
    // A claim in another player's name.
    EXPECT_EQ(receive(MSG_CLAIM_SIDE, 2, bytesOf(ClaimSideMsg{1, 4, 1})), MsgVerdict::Reject);
    // Ready from player 2 marks player 2, not the player the header might have named.
    receive(MSG_READY_FOR_TURN, 2, {});
    EXPECT_EQ(gTurnSync.abTurnReady[1], 0);
    EXPECT_EQ(gTurnSync.abTurnReady[2], 1);
    EXPECT_EQ(appliedCount(MSG_ALL_READY_FOR_TURN), 0);
    receive(MSG_READY_FOR_TURN, 1, {});
    EXPECT_EQ(appliedCount(MSG_ALL_READY_FOR_TURN), 1);
}

TEST_F(HostOfThree, TheHostPassesOnOnlyClaimsOfAFreeSideAndOneSideAPlayer) {
    for (int16_t s : {0, 1, 2, 4}) g.Side[s].bAlive = 1;
    sideAssignOpen();
    EXPECT_EQ(gTurnSync.abClaimState[3], kClaimComputer);
    EXPECT_EQ(gTurnSync.abClaimState[5], kClaimOut);
    auto claim = [](int16_t player, int16_t side, int16_t state) {
        const int before = appliedCount(MSG_SIDE_CLAIM_STATE);
        receive(MSG_CLAIM_SIDE, player,
                bytesOf(ClaimSideMsg{static_cast<uint16_t>(player), static_cast<uint16_t>(side),
                                     static_cast<uint16_t>(state)}));
        return appliedCount(MSG_SIDE_CLAIM_STATE) > before;
    };
    EXPECT_TRUE(claim(1, 4, kClaimOwn));
    EXPECT_EQ(gTurnSync.abClaimState[4], kClaimOther);
    EXPECT_EQ(gTurnSync.abClaimPlayer[4], 1);
    EXPECT_FALSE(claim(2, 4, kClaimOwn)) << "held by player 1";
    EXPECT_FALSE(claim(2, 4, kClaimFree)) << "nobody frees another's side";
    EXPECT_FALSE(claim(1, 1, kClaimOwn)) << "one side a player";
    EXPECT_FALSE(claim(2, 5, kClaimOwn)) << "not in the game";
    EXPECT_FALSE(claim(2, 8, kClaimOwn));
    EXPECT_FALSE(claim(2, 2, 4));
    EXPECT_FALSE(sideAssignCanStart());
    EXPECT_TRUE(claim(2, 2, kClaimOwn));
    EXPECT_TRUE(claim(0, 0, kClaimOwn));
    EXPECT_EQ(gTurnSync.abClaimState[0], kClaimOwn);
    EXPECT_TRUE(sideAssignCanStart()) << "three sides for three players";
    EXPECT_TRUE(claim(1, 4, kClaimFree)) << "his own side he may give up";
    EXPECT_FALSE(sideAssignCanStart());
    // This machine's buttons: a second side of its own becomes a computer side.
    EXPECT_EQ(nextClaimState(1), kClaimComputer);
    EXPECT_EQ(nextClaimState(0), kClaimComputer);
    EXPECT_EQ(nextClaimState(3), kClaimFree);
    EXPECT_EQ(nextClaimState(2), -1);
    EXPECT_EQ(nextClaimState(5), -1);
}

TEST_F(TurnSync, AloneTheComputerTurnPassesNoBarrier) {
    computerSide(3);
    gTurnSequencer.init();
    gTurnSequencer.nSide = 3;
    syncComputerTurn(); // a wait would fail in the pump
    EXPECT_EQ(appliedCount(MSG_AI_TURNS_BEGIN) + appliedCount(MSG_AI_TURNS_END), 0);
    EXPECT_EQ(appliedCount(MSG_AI_TURNS_DONE), 1);
}

// A computer turn moves at the steady pace the preference asks for, whatever the game speed, unless
// the game shows no movement; the speed's own pace comes back afterwards.
TEST_F(TurnSync, AComputerTurnMovesAtTheSteadyPaceThePreferenceAsksFor) {
    const PrefsRec kept = gPrefs;
    const struct {
        uint8_t paced;
        int16_t speed;
        uint8_t noAnimation;
        MovePace during;
    } cases[] = {
        {1, 2, 0, {2, 24}}, {1, 1, 0, {1, 48}}, {1, 0, 0, {2, 24}}, {0, 2, 0, {4, 12}}, {1, 3, 1, {8, 6}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "paced " << int(c.paced) << ", speed " << c.speed);
        playAs(1, 2); // a guest waits while the host plays, and sees the pace the host's moves take
        personSide(0, 0);
        personSide(1, 1);
        computerSide(3);
        gTurnSequencer.init();
        gTurnSequencer.nSide = 3;
        gPrefs.bPacedAiTurns = c.paced;
        setPrefSpeed(gPrefs, c.speed);
        g.bNoMoveAnim = c.noAnimation;
        setMoveSpeed(c.speed);
        const MovePace before = movePace();
        MovePace seen{};
        int step = 0;
        gPumpStep = [&] {
            ++step;
            if (step == 2) seen = movePace();
            receive(step == 1 ? MSG_AI_TURNS_BEGIN : step == 2 ? MSG_AI_TURNS_DONE : MSG_AI_TURNS_END, 0, {});
        };
        syncComputerTurn();
        EXPECT_EQ(step, 3);
        EXPECT_EQ(seen, c.during);
        EXPECT_EQ(movePace(), before);
    }
    gPrefs = kept;
    g.bNoMoveAnim = 0;
}

TEST_F(TurnSync, TheProgressStaysWithinZeroTo99) {
    struct Case {
        int16_t start, value, relative, maximum, expected;
    };
    const Case cases[] = {
        {0, 50, 0, 0, 50},   {40, 30, 1, 100, 70}, {80, 30, 1, 100, 99},
        {80, 30, 1, 90, 90}, {10, 150, 0, 0, 99},  {10, -5, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        gAiProgress = c.start;
        msgAiProgress(c.value, c.relative, c.maximum);
        EXPECT_EQ(gAiProgress, c.expected);
    }
}

} // namespace
