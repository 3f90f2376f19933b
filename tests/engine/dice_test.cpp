/*
 * Pins the dice to a fixed number sequence, since two machines with the same seed must roll alike.
 * The seed is global, so the fixture resets it before and after each test.
 */
#include "engine/dice.h"

#include <gtest/gtest.h>

namespace {

class Dice : public ::testing::Test {
protected:
    void SetUp() override { xResetDice(); }
    void TearDown() override { xResetDice(); }
};

} // namespace

TEST_F(Dice, SeedZeroGivesTheKnownSequence) {
    xSetRandomSeed(0);
    for (uint16_t expected : {13849, 48742, 31223, 17180, 13925}) EXPECT_EQ(xRandom16(), expected);
    xSetRandomSeed(0);
    // The rolls fit scaling by the sides: 13849 * 6 / 65536 is 1, plus 1 gives 2. Taking the
    // remainder would turn 31223 into 6, not 3.
    for (int16_t expected : {2, 5, 3, 2, 2}) EXPECT_EQ(xRollDice(1, 6, 0), expected);
}

TEST_F(Dice, ASeedSetBeforeTheFirstRollIsKept) {
    // A guest that receives the host's seed before it ever rolled must roll the host's dice.
    xSetRandomSeed(0);
    EXPECT_EQ(xRollDice(1, 6, 0), 2);
    EXPECT_EQ(xGetRandomSeed(), 13849u);
}

TEST_F(Dice, TheFirstRollSeedsFromTheClockWhenNoSeedWasSet) {
    uint32_t before = static_cast<uint32_t>(xGetTime());
    EXPECT_EQ(xRollDice(0, 6, 3), 3); // seeds, but rolls nothing
    uint32_t after = static_cast<uint32_t>(xGetTime());
    EXPECT_GE(xGetRandomSeed(), before);
    EXPECT_LE(xGetRandomSeed(), after);
}

TEST_F(Dice, OnlyTheLowSixteenBitsOfTheSeedCount) {
    xSetRandomSeed(0x12345);
    uint16_t a = xRandom16();
    // Both seeds end in 0x2345.
    xSetRandomSeed(0x72345);
    EXPECT_EQ(xRandom16(), a);
}

TEST_F(Dice, RollBounds) {
    xSetRandomSeed(7);
    for (int i = 0; i < 2000; ++i) {
        EXPECT_EQ(xRollDice(1, 1, 0), 1);
        // 65535 acts as -1 in 16 bits, so 1 to 10 becomes 0 to 9.
        int16_t zeroBased = xRollDice(1, 10, 65535);
        EXPECT_GE(zeroBased, 0);
        EXPECT_LE(zeroBased, 9);
        int16_t three = xRollDice(3, 6, 0);
        EXPECT_GE(three, 3);
        EXPECT_LE(three, 18);
    }
    EXPECT_EQ(xRollDice(2, 0, 5), 5); // a die with no sides counts 0
}
