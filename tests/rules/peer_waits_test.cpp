// The waits for other machines on the engine's clock: they go on while messages come or while this
// machine does its own part, give up after the session's timeout of silence, and end at a quit.

#include "rules/peer_waits.h"

#include <chrono>
#include <thread>

#include "engine/application.h"
#include "engine/net_session.h"
#include "platform/clock.h"
#include "platform/net_transport.h"
#include "tests/rules/message_fixture.h"

namespace {

class PeerWaits : public MessageTest {
protected:
    void SetUp() override {
        MessageTest::SetUp();
        playAs(0, 2);
        platform::setVirtualClock(true, 1000);
        setPeerWaitTimeoutMs(kTimeout);
    }
    void TearDown() override {
        setPeerWaitTimeoutMs(kept);
        platform::setVirtualClock(false);
        gVorn.xReset();
        MessageTest::TearDown();
    }
    static constexpr uint32_t kTimeout = 200;
    const uint32_t kept = peerWaitTimeoutMs();
};

TEST_F(PeerWaits, GoOnWhileSomethingHappensAndGiveUpAfterTheTimeoutOfSilence) {
    constexpr uint32_t kLong = 5 * kTimeout, kEvery = 50;
    const struct {
        const char* what;
        uint32_t messagesUntil; // the other player sends every kEvery ms until then
        bool ownWork;
        uint32_t gaveUpAfter; // ms of waiting; 0: still waiting after 2 kLong
    } cases[] = {
        {"silence", 0, false, kTimeout},
        {"messages all the time", 2 * kLong, false, 0},
        {"messages that stop", kLong, false, kLong + kTimeout},
        {"this machine's own work", 0, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PeerWait wait("the test's peer");
        const uint32_t start = platform::msClock();
        uint32_t waited = 0;
        while (wait.going(c.ownWork) && waited < 2 * kLong) {
            platform::sleepMs(1);
            waited = platform::msElapsed(platform::msClock(), start);
            if (waited < c.messagesUntil && waited % kEvery == 0) receive(MSG_READY_FOR_TURN, 1, {});
        }
        EXPECT_EQ(wait.gaveUp(), c.gaveUpAfter != 0) << "waited " << waited << " ms";
        if (c.gaveUpAfter) {
            EXPECT_NEAR(waited, c.gaveUpAfter, kEvery) << "counted from the last message";
        }
    }
    EXPECT_NE(log.xText().find("gave up waiting for the test's peer: nothing came for the session's timeout"),
              std::string::npos)
        << log.xText();
}

// A scripted run's virtual clock races ahead while this machine only waits; the other machine works
// in real time, so with a session open the silence must last that long in real time as well.
TEST_F(PeerWaits, WithASessionOpenTheSilenceLastsInRealTimeToo) {
    std::string error;
    platform::NetConfig config;
    config.session = "peer wait test";
    xNetAttach(platform::netHost(config, error));
    ASSERT_TRUE(gNetTransport) << error;
    PeerWait wait("the test's peer");
    platform::advanceVirtualClock(100 * kTimeout);
    EXPECT_TRUE(wait.going()) << "the engine's clock alone ran past the timeout";
    std::this_thread::sleep_for(std::chrono::milliseconds(2 * kTimeout));
    EXPECT_FALSE(wait.going());
    EXPECT_TRUE(wait.gaveUp());
    gNet.xLeave();
}

TEST_F(PeerWaits, AQuitEndsTheWaitAtOnceWithoutGivingUp) {
    PeerWait wait("the test's peer");
    EXPECT_TRUE(wait.going());
    gVorn.xPostQuit(143);
    EXPECT_FALSE(wait.going());
    EXPECT_FALSE(wait.gaveUp());
    EXPECT_EQ(log.xText().find("gave up"), std::string::npos);
}

} // namespace
