/*
 * Checks the wrap-safe time comparisons and the virtual clock, on which a sleep moves the time by
 * exactly its length.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

TEST(Clock, ComparisonsSurviveTheWrap) {
    EXPECT_TRUE(platform::msReached(100, 100));
    EXPECT_FALSE(platform::msReached(99, 100));
    // A deadline set just before the 32-bit wrap is reached just after it.
    EXPECT_TRUE(platform::msReached(5, 0xFFFFFFF0u));
    EXPECT_FALSE(platform::msReached(0xFFFFFFF0u, 5));
    // 0xFFFFFFF0 lies 16 before the wrap and 5 after it, so 16 + 5 = 21.
    EXPECT_EQ(platform::msElapsed(5, 0xFFFFFFF0u), 21u);
}

TEST(Clock, VirtualClockAdvancesOnlyWhenTold) {
    platform::setVirtualClock(true, 1000);
    EXPECT_EQ(platform::msClock(), 1000u);
    platform::sleepMs(250);
    EXPECT_EQ(platform::msClock(), 1250u);
    // Back on the running clock, where a sleep may overshoot, hence the lower bound.
    platform::setVirtualClock(false);
    uint32_t a = platform::msClock();
    platform::sleepMs(2);
    EXPECT_GE(platform::msElapsed(platform::msClock(), a), 2u);
}
