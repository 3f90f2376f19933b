// Desertion after bankruptcy: one roll per non-hero army that costs upkeep, in index order.

#include <gtest/gtest.h>

#include <vector>

#include "rules/desertion.h"
#include "rules/side_production.h"
#include "tests/rules/economy_fixture.h"

using namespace econ_test;

namespace {

// The side's production clears the mark on every machine alike, whether it plays the side or not;
// the desertion is due once, where the turn starts.
TEST_F(EconomyTest, TheProductionTakesTheBankruptMarkOnEveryMachine) {
    for (int16_t player : {0, 1}) {
        SCOPED_TRACE(player);
        gNet.nLocalPlayer = player;
        g.Side[0].bBankrupt = 1;
        msgSideProduction(0);
        EXPECT_EQ(g.Side[0].bBankrupt, 0);
        EXPECT_TRUE(checkBankrupt(0));
        EXPECT_FALSE(checkBankrupt(0));
        msgSideProduction(0);
        EXPECT_FALSE(checkBankrupt(0)) << "no mark, no desertion";
    }
    gNet.nLocalPlayer = 0;
}

TEST_F(EconomyTest, OnlyArmiesThatCostUpkeepRollInIndexOrder) {

    std::vector<int16_t> paid;
    for (int i = 0; i < 12; ++i) {
        placeArmy(0, kHeroSlot, 1, 1, 3); // heroes never desert
        placeArmy(0, 9, 2, 2, 0);         // nor armies without upkeep
        placeArmy(1, 0, 3, 3, 2);         // nor other sides'
        paid.push_back(placeArmy(0, 0, 4, 4, 2));
    }
    xSetRandomSeed(99);
    std::vector<bool> deserts;
    for (size_t i = 0; i < paid.size(); ++i) deserts.push_back(xRollDice(1, 100, 0) < 21);
    const uint32_t after = xGetRandomSeed();

    xSetRandomSeed(99);
    desertArmies(0);
    EXPECT_EQ(xGetRandomSeed(), after);
    int gone = 0;
    for (size_t i = 0; i < paid.size(); ++i) {
        EXPECT_EQ(!armyInUse(g.Army[paid[i]]), deserts[i]) << i;
        gone += deserts[i];
    }
    EXPECT_EQ(gDesertedCount, gone);
    EXPECT_EQ(countArmies(0), 12 + 12 + 12 - gone); // heroes, free armies and the stayers
    EXPECT_EQ(countArmies(1), 12);
    EXPECT_EQ(desertionTextVariant(1), 1);
    EXPECT_EQ(desertionTextVariant(gone == 1 ? 2 : gone), 0);
}

// Nor does it touch the map: the removals' handler redraws its occupancy on every machine.
TEST_F(EconomyTest, NothingToDesertRollsNothingAndLeavesTheMap) {
    placeArmy(0, 0, 4, 4, 0);
    cellArmy.set(*mapCellAt(4, 4), 0);
    xSetRandomSeed(5);
    desertArmies(0);
    EXPECT_EQ(cellArmy(*mapCellAt(4, 4)), 0u);
    EXPECT_EQ(xGetRandomSeed(), 5u);
    EXPECT_EQ(gDesertedCount, 0);
    EXPECT_EQ(desertionTextVariant(0), 0);
}

} // namespace
