/*
 * Checks gold, mana, income, upkeep, scores and the money text on small games built in memory. The
 * msgAdd calls change a side's stores at once, while the compute calls read cities, heroes, armies
 * and spells from g and leave their totals in arrays such as gSideIncome, so they have to run
 * again after a change before the totals are read. The fixture starts with no cities, armies or
 * hero, and a test places what it wants counted.
 */
#include "world/economy.h"

#include <gtest/gtest.h>

#include "tests/world/game_builder.h"
#include "world/state_queries.h"

namespace {

class EconomyTest : public ::testing::Test {
protected:
    void SetUp() override { testgame::build({16, 16, 0, 0, false}); }
};

TEST_F(EconomyTest, GoldStaysWithinItsRangeAndMarksBankruptcy) {
    // The builder gave side 0 500 gold, so the sum would be 32500 and is held at 32000.
    msgAddGold(0, 32000);
    EXPECT_EQ(g.Side[0].nGold, 32000);
    msgAddGold(0, -32000);
    // One gold more than the side has: the balance stays at 0 and the side is marked bankrupt.
    msgAddGold(0, -1);
    EXPECT_EQ(g.Side[0].nGold, 0);
    EXPECT_EQ(g.Side[0].bBankrupt, 1);
    msgAddGold(9, 100); // no such side
    g.Side[1].nManaMax = 10;
    msgAddMana(1, 25, 0);
    EXPECT_EQ(g.Side[1].nMana, 10);
    // With a last argument of 1 the maximum grows along with the mana; with 0 the gain above
    // stopped at the maximum.
    msgAddMana(1, 5, 1);
    EXPECT_EQ(g.Side[1].nManaMax, 15);
    EXPECT_EQ(g.Side[1].nMana, 15);
}

// The income ability counts the standing cities of every side, not only the hero's.
TEST_F(EconomyTest, IncomeAbilityCountsAllStandingCities) {
    for (int i = 0; i < 8; ++i) testgame::addCity(2 + (i % 4) * 3, 2 + (i / 4) * 3, i < 3 ? 0 : 1, 1);
    const int16_t hero = testgame::addHero(1, 14, 14, 0, "Rich");
    g.Hero[0].Bonus[0] = BonusRec{BONUS_INCOME, 2, 0, {}};
    computeGoldIncome();
    // Side 1 has five cities of 10 gold, and the ability adds 2 for each of the eight cities on
    // the map.
    EXPECT_EQ(gSideIncome[1], 5 * 10 + 16);
    EXPECT_EQ(gSideIncome[0], 3 * 10);
    // addArmy returns 0 when it gets no record, so a real army has a higher index.
    EXPECT_GT(hero, 0);
}

TEST_F(EconomyTest, ScoreCapsGoldAndCountsHeroesAndCities) {
    for (int i = 0; i < 4; ++i) testgame::addCity(2 + i * 3, 2, 0, 1);
    testgame::addHero(0, 5, 8, 0, "A");
    testgame::addHero(0, 6, 8, 1, "B");
    g.Side[0].nGold = 700;
    computeSideScores();
    EXPECT_EQ(gSideScore[0], 12);
    g.Side[0].nGold = 3000;
    computeSideScores();
    // Gold counts only up to a cap, so 2300 more adds just 2 points.
    EXPECT_EQ(gSideScore[0], 14);
    g.Side[1].nGold = 5000;
    g.Side[1].bAlive = 0;
    computeSideScores();
    EXPECT_EQ(gSideScore[1], 0);
}

TEST_F(EconomyTest, UpkeepInCitiesAndOnShips) {
    struct Case {
        int upkeep;
        bool inCity, aboard;
        int cost;
    };
    // The costs fit a third of the upkeep, rounded down but at least 1, in a city (9 gives 3, 5
    // gives 1), and at least 4 aboard a ship.
    const Case cases[] = {{5, true, false, 1}, {9, true, false, 3}, {0, true, false, 1},
                          {2, false, true, 4}, {6, false, true, 6}, {3, false, false, 3}};
    for (const Case& c : cases) {
        testgame::build({16, 16, 0, 0, false});
        testgame::addCity(4, 4, 0, 1);
        // The city covers cells 4 and 5 and belongs to side 0, so the lower cost does not depend
        // on who owns it.
        const int16_t army = testgame::addArmy(1, c.inCity ? 5 : 9, c.inCity ? 5 : 9, 0);
        armyUpkeep.set(g.Army[army], c.upkeep);
        armyAboard.set(g.Army[army], c.aboard);
        computeGoldUpkeep();
        EXPECT_EQ(gSideUpkeep[1], c.cost)
            << c.upkeep << (c.inCity ? " in a city" : "") << (c.aboard ? " aboard" : "");
    }
}

TEST_F(EconomyTest, ManaOfNeighbouringKindsAndSpellsOfLostCasters) {
    testgame::addCity(2, 2, 0, 1);
    testgame::addCity(6, 2, 1, 1);
    for (int c = 0; c < 2; ++c) {
        g.City[c].nManaKind = 1;
        g.City[c].nMana = 4;
    }
    // The cities give kind 1: kind 2 is next to it and gets the full 4, kind 3 is two away and
    // gets nothing.
    g.Side[0].nManaKind = 2;
    g.Side[1].nManaKind = 3;
    const int16_t caster = testgame::addHero(0, 8, 8, 0, "Mage");
    g.Spell[0] = SpellRec{1, 0, caster, 3, {}, {}};
    g.Spell[1] = SpellRec{1, 0, 998, 5, {}, {}}; // its caster is gone
    // This also ends spells whose caster is gone, so side 0 pays 3 and not 8.
    computeManaIncome();
    EXPECT_EQ(gSideManaIncome[0], 4);
    EXPECT_EQ(gSideManaIncome[1], 0);
    EXPECT_EQ(gSideManaUpkeep[0], 3);
    EXPECT_EQ(g.Spell[1].bActive, 0);
}

TEST_F(EconomyTest, MoneyTextTakesPrefixAndSuffix) {
    testgame::setText(g.szMoneyPrefix, "$");
    EXPECT_STREQ(formatMoney(-1234567), "$-1234567gp");
}

} // namespace
