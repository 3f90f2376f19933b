/*
 * Runs the timer's periodic slots and its waits on a virtual clock set just short of its 32-bit
 * wrap. A wait keeps calling the idle tick if asked, presents requested frames and follows the
 * pointer; the waiting-for-input form also pumps messages through the host. The timer and the
 * program object are globals, so the fixture resets both before and after each test.
 */
#include "engine/timer.h"

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/input.h"
#include "tests/engine/window_fixture.h"

#include <cstring>

namespace {

// The slot callbacks are lambdas without captures, so they reach their log and the tick number
// through shared statics.
std::vector<int>& calls() {
    static std::vector<int> v;
    return v;
}
int gTick = 0;

class TimerTest : public WindowTest {
protected:
    xcHost host;
    void SetUp() override {
        WindowTest::SetUp();
        // 0x100 = 256 ms remain before the wrap, so the 500 ms wait below must cross it.
        platform::setVirtualClock(true, 0xFFFFFF00u); // close to the wrap of the 32-bit clock
        gTimer = xcTimer{};
        gVorn.xReset();
        gVorn.xSetHost(&host);
        calls().clear();
        gTick = 0;
    }
    void TearDown() override {
        gTimer = xcTimer{};
        // The object was given the address of this fixture's host, which ends with the test.
        gVorn.xReset();
        platform::setVirtualClock(false);
        WindowTest::TearDown();
    }
};

TEST_F(TimerTest, PeriodicSlotsFireOnTheirTicksInSlotOrder) {
    gTimer.xSetPeriodic(
        2, [] { calls().push_back(gTick * 10 + 2); }, 3);
    gTimer.xSetPeriodic(
        0, [] { calls().push_back(gTick * 10 + 0); }, 1);
    gTimer.xSetPeriodic(
        4, [] { calls().push_back(-1); }, 1); // no such slot: ignored
    for (gTick = 1; gTick <= 9; ++gTick) gTimer.xOnTimer();
    // Slot 0 fires on every tick and slot 2 on every third. On tick 3 slot 0 comes first, giving
    // 30 before 32, although slot 2 was set first.
    EXPECT_EQ(calls(), (std::vector<int>{10, 20, 30, 32, 40, 50, 60, 62, 70, 80, 90, 92}));
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"10 0 0"})) << "one tick event queued at most";
}

TEST_F(TimerTest, DeadlinesHoldAcrossTheWrapOfTheClock) {
    uint32_t start = platform::msClock();
    gTimer.xDelay(5, 0, false); // 500 ms, passing the clock's wrap
    // The elapsed time survives the wrap, where comparing the two clock values directly would not.
    EXPECT_GE(platform::msElapsed(platform::msClock(), start), 500u);
    EXPECT_LT(platform::msClock(), start) << "the clock wrapped during the wait";

    struct Case {
        int16_t n;
        int unit;
        uint32_t ms;
    } cases[] = {{3, 1, 150}, {7, 2, 70}, {9, 3, 18}, {5, 7, 0}, {-4, 0, 0}};
    for (const Case& c : cases) {
        start = platform::msClock();
        gTimer.xDelay(c.n, c.unit, false);
        uint32_t took = platform::msElapsed(platform::msClock(), start);
        EXPECT_GE(took, c.ms) << "unit " << c.unit;
        EXPECT_LE(took, c.ms + 1) << "unit " << c.unit;
    }
}

TEST_F(TimerTest, WaitWithTickRunsTheIdleTick) {
    static int ticks = 0;
    ticks = 0;
    gVorn.pfnNetPoll = [] { ++ticks; };
    gTimer.xDelay(1, 2, true);
    // The wait lasts 10 ms, so the idle tick runs at least once per millisecond on average.
    EXPECT_GE(ticks, 10);
    ticks = 0;
    gTimer.xDelay(1, 2, false);
    EXPECT_EQ(ticks, 0);
}

TEST_F(TimerTest, WaitsShowWhatWasDrawnAndFollowThePointerButTakeNoMessage) {
    static int draws = 0;
    draws = 0;
    gVorn.pfnNetPoll = [] {
        if (++draws % 3 == 0) platform::display().requestPresent(); // a frame drawn now and then
    };
    platform::display().requestPresent();
    uint64_t before = platform::display().presentCount();
    gTimer.xDelay(1, 2, true);
    uint64_t shown = platform::display().presentCount() - before;
    EXPECT_GE(shown, 2u) << "the frame drawn before the wait and those drawn during it";
    // Every third idle tick asks for a frame, and the request made before the wait adds one more.
    EXPECT_LE(shown, static_cast<uint64_t>(draws / 3 + 1)) << "only frames that asked";

    platform::InputEvent move;
    move.kind = platform::InputKind::MouseMove;
    move.x = 30, move.y = 40;
    platform::input().inject(move);
    platform::display().requestPresent();
    before = platform::display().presentCount();
    gTimer.xDelay(1, 3, false);
    EXPECT_EQ(platform::display().presentCount(), before + 1);
    int32_t x = 0, y = 0;
    platform::input().mousePosition(x, y);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
    platform::InputEvent got;
    // The wait updates the pointer position but leaves the move in the queue, so the main loop
    // still handles it once.
    ASSERT_TRUE(platform::input().poll(got)) << "the message waits for the loop";
    EXPECT_EQ(got.kind, platform::InputKind::MouseMove);
    EXPECT_FALSE(platform::input().poll(got));
}

TEST_F(TimerTest, WaitOrInputEndsOnAClickButNotOnAnActivation) {
    static std::vector<xcEvent> pending;
    pending.clear();
    // Each call posts one event and reports whether there was one, as a message pump would.
    host.pfnPumpMessage = [] {
        if (pending.empty()) return false;
        pending.front().xPost();
        pending.erase(pending.begin());
        return true;
    };
    xcEvent activated, click;
    activated.xSet(xk_EV_ACTIVATED, 5, 0, 1, 1, 1, 1);
    click.xSet(xk_EV_LBUTTON, 1, 0, 30, 40, 30, 40);
    pending = {activated, click};
    uint32_t start = platform::msClock();
    xcEvent* got = gTimer.xWaitOrInput(20, 0);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->nType, xk_EV_LBUTTON);
    // The limit was 20 * 100 = 2000 ms, so an early return shows that the click ended the wait.
    EXPECT_LT(platform::msElapsed(platform::msClock(), start), 100u);
    EXPECT_TRUE(takeEvents().empty()) << "the activation was thrown away";

    start = platform::msClock();
    // With nothing pending the full 3 * 100 ms pass, and null means that no input came.
    EXPECT_EQ(gTimer.xWaitOrInput(3, 0), nullptr);
    EXPECT_GE(platform::msElapsed(platform::msClock(), start), 300u);
}

TEST_F(TimerTest, AQuitDuringAWaitEndsItAndStaysRequested) {
    host.pfnPumpMessage = [] {
        gVorn.xQuit(false);
        return true;
    };
    // The limit is 5 seconds; the quit ends the wait with null, just as a timeout would.
    EXPECT_EQ(gTimer.xWaitOrInput(50, 0), nullptr);
    EXPECT_TRUE(gVorn.xQuitRequested());
    EXPECT_EQ(gVorn.xRunModal(), 0) << "a modal loop after it returns at once";
    EXPECT_TRUE(gVorn.xQuitRequested());
}

TEST(TimeText, FormatsMinutesAndSecondsAndTheTimeOfDay) {
    char buf[24];
    EXPECT_STREQ(xFormatMinSec(125, buf), "2:05");
    EXPECT_STREQ(xFormatMinSec(59, buf), "0:59");
    // Minutes are not carried into hours, so 3600 seconds read as 60 minutes.
    EXPECT_STREQ(xFormatMinSec(3600, buf), "60:00");
    xGetTimeString(buf);
    // Two digits each for hours, minutes and seconds plus two colons make 8 characters.
    ASSERT_EQ(std::strlen(buf), 8u);
    EXPECT_EQ(buf[2], ':');
    EXPECT_EQ(buf[5], ':');
}

} // namespace
