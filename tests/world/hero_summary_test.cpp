/*
 * Checks that fillHeroSummary lists a side's first five heroes on the map, in army order.
 */
#include "world/hero_summary.h"

#include <gtest/gtest.h>

#include "tests/support/scenario_fixture.h"

TEST(HeroSummary, FirstFiveHeroesOnTheMap) {
    resetGameState();
    g.nArmy = 9;
    // Army 2 belongs to the other side, army 3 is no hero and army 4 is off the map at x = -2,
    // which leaves 1, 5, 6, 7 and 8.
    for (int i = 1; i < 9; ++i) {
        ArmyRec& a = g.Army[i];
        armyInUse.set(a, 1);
        armySide.set(a, i == 2 ? 1 : 0);
        armySlot.set(a, i == 3 ? 4 : kHeroSlot);
        armyHeroIndex.set(a, i);
        a.nX = static_cast<int16_t>(i == 4 ? -2 : i);
        a.nY = 1;
        fixture::setText(g.Hero[i].szName, ("Hero" + std::to_string(i)).c_str());
        g.Hero[i].nHeroId = static_cast<uint16_t>(100 + i);
    }
    fillHeroSummary(0);
    const int expected[5] = {1, 5, 6, 7, 8};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(g.HeroSummary[0][k].bUsed, 1);
        EXPECT_EQ(g.HeroSummary[0][k].nHeroId, 100 + expected[k]);
        EXPECT_EQ(g.HeroSummary[0][k].nX, expected[k]);
    }
    // Neither number is a playing side, and both calls must simply return.
    fillHeroSummary(8);
    fillHeroSummary(-1);
    resetGameState();
}
