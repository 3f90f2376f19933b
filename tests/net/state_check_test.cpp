// The state check over the loopback transport: this machine hosts, two raw peers stand for the
// other machines. Each round's digest reaches every machine, theirs are compared with it, and a
// machine that parted ends the game here.
#include "tests/rules/loopback_fixture.h"

#include "engine/application.h"
#include "net/out_of_step.h"
#include "net/state_check.h"
#include "rules/message_senders.h"
#include "world/turn_sequencer.h"

namespace {

struct Told {
    int round = 0;
    int16_t player = -1;
    int times = 0;
};
Told gTold;

class StateCheckTest : public LoopbackGame {
protected:
    void SetUp() override {
        LoopbackGame::SetUp();
        gTold = Told{};
        gStateCheck.start([](int round, int16_t player) {
            gTold.round = round;
            gTold.player = player;
            ++gTold.times;
        });
    }
    void TearDown() override {
        gStateCheck.stop();
        gVorn.xReset();
        LoopbackGame::TearDown();
    }
    // This machine plays round `round` to its end: the persons' turns end, the round is over.
    void playRound(int16_t round) {
        gTurnSequencer.nTurn = round;
        postAllEndedTurn();
        gStateCheck.roundEnded(round);
    }
    // The next round digest that reaches peer `i`.
    bool digestAt(size_t i, StateHashMsg& out) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (std::chrono::steady_clock::now() < end) {
            peer[i]->poll(1);
            platform::NetEvent e;
            while (peer[i]->receive(e)) {
                int16_t id = 0;
                std::vector<uint8_t> r;
                if (e.kind != platform::NetEventKind::Message || !orderRecordOf(e.data, r) ||
                    r.size() != kNetHeaderSize + sizeof out)
                    continue;
                std::memcpy(&id, r.data(), 2);
                if (id != MSG_STATE_HASH) continue;
                std::memcpy(&out, r.data() + kNetHeaderSize, sizeof out);
                return true;
            }
            gNet.xPoll();
        }
        return false;
    }
    void report(size_t i, int16_t round, uint64_t digest) {
        const StateHashMsg m{round, 0, digest};
        std::vector<uint8_t> r(kNetHeaderSize + sizeof m);
        const int16_t id = MSG_STATE_HASH;
        std::memcpy(r.data(), &id, 2);
        std::memcpy(r.data() + kNetHeaderSize, &m, sizeof m);
        const auto frame = orderSubmitFrame(++reported[i], r.data(), r.size());
        peer[i]->sendTo(gOwnPlayerId, frame.data(), frame.size());
    }
    uint32_t reported[2] = {};
};

TEST_F(StateCheckTest, EachRoundsDigestReachesEveryMachineAndOneThatDiffersIsToldOnce) {
    playRound(1);
    StateHashMsg first{}, second{};
    ASSERT_TRUE(digestAt(0, first));
    ASSERT_TRUE(digestAt(1, second));
    // Copied out of the packed records: a test's comparison takes its values by reference.
    const int16_t round = first.nRound;
    const uint64_t digest = first.qwDigest, other = second.qwDigest;
    EXPECT_EQ(round, 1);
    EXPECT_EQ(digest, other);

    report(1, 1, first.qwDigest);
    ASSERT_TRUE(until([] { return gStateCheck.unchecked().size() == 1; }));
    EXPECT_TRUE(gStateCheck.allReported());
    EXPECT_EQ(gStateCheck.unchecked()[0].player, 1) << "the first peer has reported nothing yet";
    EXPECT_EQ(gTold.times, 0) << "the same digest is in step";

    report(0, 1, first.qwDigest ^ 1);
    ASSERT_TRUE(until([] { return gTold.times == 1; }));
    EXPECT_EQ(gTold.round, 1);
    EXPECT_EQ(gTold.player, 1);
    EXPECT_TRUE(gStateCheck.unchecked().empty());

    // A report before this machine has finished the round waits for it; the game is told once.
    report(1, 2, 42);
    playRound(2);
    ASSERT_TRUE(until([] { return gStateCheck.differences().size() == 2; }));
    EXPECT_EQ(gStateCheck.differences()[1].player, 2);
    EXPECT_EQ(gStateCheck.differences()[1].round, 2);
    EXPECT_EQ(gTold.times, 1);
    ASSERT_EQ(gStateCheck.missing().size(), 1u);
    EXPECT_EQ(gStateCheck.missing()[0].player, 1) << "the first peer's round 2 is still to come";
    EXPECT_EQ(gStateCheck.missing()[0].round, 2);
}

TEST_F(StateCheckTest, ReportsThatDoNotFollowTheLastOneOrRunFarAheadAreRefused) {
    playRound(1);
    xcDebugCapture log;
    report(0, 1, 7);
    report(0, 1, 7);
    ASSERT_TRUE(until([&] { return log.xText().find("does not follow round 1") != std::string::npos; }))
        << log.xText();
    for (int16_t r = 2; r <= 18; ++r) report(1, r, 7);
    ASSERT_TRUE(until([&] {
        return log.xText().find("round 18 from player 2 refused: too far ahead") != std::string::npos;
    })) << log.xText();
}

TEST_F(StateCheckTest, OutOfStepTheGameSaysSoLeavesTheSessionAndEnds) {
    gStateCheck.start(endOutOfStepGame);
    playRound(1);
    StateHashMsg d{};
    ASSERT_TRUE(digestAt(0, d));
    const uint64_t before = gameStateHash();
    xcDebugCapture log;
    report(0, 1, d.qwDigest + 1);
    ASSERT_TRUE(until([] { return !gNetTransport; }));
    EXPECT_NE(log.xText().find("out of step with player 1 from round 1"), std::string::npos) << log.xText();
    EXPECT_TRUE(gVorn.xQuitRequested());
    EXPECT_EQ(gameStateHash(), before) << "the check changes nothing shared";
}

} // namespace
