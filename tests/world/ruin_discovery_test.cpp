/*
 * Checks how a side comes to know a ruin, using one ruin at 5, 5 on a 16 by 16 map. Discovery
 * depends on a call counter that outlives each call, so a test resets it wherever the count would
 * otherwise decide the result. The message handler is tested separately, with good and bad
 * arguments.
 */
#include "world/ruin_discovery.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/scenario_fixture.h"

namespace {

class RuinDiscovery : public ::testing::Test {
protected:
    void SetUp() override {
        resetGameState();
        resetRuinDiscovery();
        gMapHeader = {16, 16, 16, 4, 256, 100, 125, {0, 0}};
        g.nRuin = 1;
        g.Ruin[0].nX = 5;
        g.Ruin[0].nY = 5;
        fixture::setText(g.Ruin[0].szName, "Old Tomb");
        optRuinsHidden.set(g.Options, 1);
        optRuinsNearby.set(g.Options, 1);
    }
    void TearDown() override {
        resetRuinDiscovery();
        resetGameState();
    }
    // Discoveries in ten calls, the ruin forgotten again after each.
    int discoveriesIn10(int16_t radius) {
        int found = 0;
        for (int i = 0; i < 10; ++i) {
            found += discoverNearbyRuin(2, 5, 5, radius);
            // A known ruin is not found again, so without this the total would stop at 1.
            g.Ruin[0].byKnownBy = 0;
        }
        return found;
    }
};

} // namespace

TEST_F(RuinDiscovery, RadiusGivesCallsInTen) {
    EXPECT_EQ(discoveriesIn10(3), 3);
    EXPECT_EQ(discoveriesIn10(0), 0);
    EXPECT_EQ(discoveriesIn10(10), 10);
    optRuinsNearby.set(g.Options, 0);
    EXPECT_EQ(discoveriesIn10(10), 0);
}

TEST_F(RuinDiscovery, NearestFirstUnknownWithinManhattanDistance) {
    resetRuinDiscovery();
    EXPECT_FALSE(discoverNearbyRuin(2, 7, 7, 3)) << "|dx| + |dy| = 4";
    resetRuinDiscovery();
    EXPECT_TRUE(discoverNearbyRuin(2, 7, 6, 3));
    EXPECT_EQ(g.Ruin[0].byKnownBy, 0x04);
    resetRuinDiscovery();
    EXPECT_FALSE(discoverNearbyRuin(2, 7, 6, 3)) << "already known";
}

// A machine that played or loaded a game before must count from where every other machine counts.
TEST_F(RuinDiscovery, ResetPutsEveryMachineInStep) {
    // Both calls are too far away to find the ruin but still advance the counter. Without the
    // reset, the next call would count 3, past its radius of 2.
    discoverNearbyRuin(2, 0, 0, 1);
    discoverNearbyRuin(2, 0, 0, 1);
    resetRuinDiscovery();
    EXPECT_TRUE(discoverNearbyRuin(2, 5, 5, 2)) << "the first call after a reset counts 1";
}

TEST_F(RuinDiscovery, RuinKnownChecksItsArguments) {
    optHiddenMap.set(g.Options, 1);
    msgRuinKnown(1, 0, 0, std::string(500, 'x').c_str());
    EXPECT_EQ(g.Ruin[0].byKnownBy, 0x02);
    // The ruin at 5, 5 reveals its neighbours: 6, 6 is one step away, while 7, 6 is two columns
    // off and stays unseen.
    EXPECT_EQ(mapCellAt(4, 4)->bySeenBy, 0x02);
    EXPECT_EQ(mapCellAt(6, 6)->bySeenBy, 0x02);
    EXPECT_EQ(mapCellAt(7, 6)->bySeenBy, 0x00);
    msgRuinKnown(8, 0, 1, "x");
    msgRuinKnown(-1, 0, 1, "x");
    // With nRuin at 1 only index 0 is valid, so ruins 1 and -3 change nothing, just like sides 8
    // and -1.
    msgRuinKnown(1, 1, 1, "x");
    msgRuinKnown(1, -3, 1, nullptr);
    EXPECT_EQ(g.Ruin[0].byKnownBy, 0x02);
}
