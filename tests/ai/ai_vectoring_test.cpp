// A computer side's depots vector their idle armies to the cities that need them.

#include <gtest/gtest.h>

#include "tests/ai/ai_city_fixture.h"

using namespace ai_test;

namespace {

class Vectoring : public AiCityTest {
protected:
    void SetUp() override {
        AiCityTest::SetUp();
        depot = city(2, 2, 0, AI_ROLE_ACTIVE);
    }
    // An idle army based at the depot on its top-left cell.
    int16_t idle(int slot = T_KNIGHT) {
        // The home city is set by hand, because the tests also place armies that stand in one spot
        // and are based in another.
        const int16_t a = army(0, slot, 2, 2);
        g.Army[a].nHomeCity = static_cast<int8_t>(depot);
        return a;
    }
    // Counts the armies under way to the city. An army counts only if its record is in use, its nX
    // holds the in-transit mark and its nToCity matches, so a target left in an unused record does
    // not add to the sum.
    static int sentTo(int16_t city) {
        int n = 0;
        for (int i = 1; i < g.nArmy; ++i) {
            const ArmyRec& a = g.Army[i];
            n += armyInUse(a) && a.nX == kArmyInTransit && a.nToCity == city;
        }
        return n;
    }
    int16_t depot = -1;
};

// Each row builds its own world with one city of the given role and runs a whole vector phase. The
// levels in the row names are the controller number plus one. At level 2 with limit 8 two sweeps
// of 4 send 8; with limit 7 at level 3 the second sweep is cut to 3.
TEST_F(Vectoring, CountsPerTurnByLevelAndStackLimit) {
    struct Case {
        const char* what;
        uint16_t controller, stackMax;
        uint8_t role;
        int sent;
    } const cases[] = {
        {"level 2, limit 8, attacking: two sweeps", 1, 8, AI_ROLE_ATTACK, 8},
        {"level 3, limit 7: 4 and 3", 2, 7, AI_ROLE_VFAST_ATTACK, 7},
        {"level 1: one sweep of 2", 0, 8, AI_ROLE_FLY_ATTACK, 2},
        {"level 2, a NEUTRAL city only: one sweep", 1, 8, AI_ROLE_NEUTRAL, 4},
        {"level 2, a SEARCH city only", 1, 7, AI_ROLE_SEARCH, 4},
        {"nothing needs armies", 1, 8, AI_ROLE_FAST, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The framework sets up only once per test, so each row tears down and sets up by hand.
        // The calls stay paired: the framework's own TearDown closes the last row.
        TearDown();
        SetUp();
        g.Side[0].nController = k.controller;
        g.Side[0].nStackMax = k.stackMax;
        const int16_t target = city(20, 10, 0, k.role);
        // Twelve is more than the largest expected count of 8, so the supply of armies never
        // decides the result.
        for (int i = 0; i < 12; ++i) idle();
        aiVectorPhase();
        EXPECT_EQ(sentTo(target), k.sent);
        EXPECT_EQ(sentTo(depot), 0);
    }
}

// Calls the sending step directly with a wanted count, first 1 and then 8. The spear is made
// before the giant, so picking by order of creation would fail the first check.
TEST_F(Vectoring, TheBestGoFirstAndOnlyIdleArmiesOfADepotsCornerCell) {
    const int16_t target = city(20, 10, 0, AI_ROLE_ATTACK);
    const int16_t spear = idle(T_SPEAR), giant = idle(T_GIANT);
    // Based at the depot like the others, but standing at (3, 3), off the top-left cell.
    const int16_t corner = army(0, T_GIANT, 3, 3);
    const int16_t busy = idle(T_GIANT);
    g.Army[busy].aiTask = AI_TASK_WAIT;
    const int16_t elsewhere = army(0, T_GIANT, 20, 10); // based at the attacking city
    g.Army[corner].nHomeCity = static_cast<int8_t>(depot);
    g.Army[elsewhere].nHomeCity = static_cast<int8_t>(target);
    const int16_t neutralHome = city(10, 10, 0, AI_ROLE_NEUTRAL);
    const int16_t atNeutral = army(0, T_GIANT, 10, 10);
    g.Army[atNeutral].nHomeCity = static_cast<int8_t>(neutralHome);

    aiSendArmiesToCity(1, target, 0);
    EXPECT_EQ(g.Army[giant].nX, kArmyInTransit);
    EXPECT_EQ(g.Army[giant].nFromCity, depot);
    EXPECT_EQ(g.Army[spear].nX, 2) << "the weaker one waits";
    // Eight are asked for, but only the spear still qualifies; the four others must stay even
    // though the wanted count is not met.
    aiSendArmiesToCity(8, target, 0);
    EXPECT_EQ(g.Army[spear].nX, kArmyInTransit);
    for (int16_t stays : {corner, busy, elsewhere, atNeutral}) EXPECT_GE(g.Army[stays].nX, 0) << stays;
}

// Two heroes and a knight wait at the depot and four armies are asked for, so only the hero rule
// can hold the second hero back.
TEST_F(Vectoring, AtMostOneHeroGoesAndNoneWhereOneIsBoundAlready) {
    const int16_t target = city(20, 10, 0, AI_ROLE_ATTACK);
    for (int i = 0; i < 2; ++i) g.Army[hero(0, 2, 2)].nHomeCity = static_cast<int8_t>(depot);
    idle();
    aiSendArmiesToCity(4, target, 0);
    int heroes = 0;
    for (int i = 1; i < g.nArmy; ++i)
        heroes += armySlot(g.Army[i]) == kHeroSlot && g.Army[i].nX == kArmyInTransit;
    EXPECT_EQ(heroes, 1);
    EXPECT_EQ(aiHeroBoundForCity(target), 1) << "under way";

    // The second hero is still at the depot. Here the bound hero is one already based at the city,
    // not one on its way, and that must hold him back just the same.
    const int16_t second = city(20, 2, 0, AI_ROLE_ATTACK);
    const int16_t based = hero(0, 20, 2);
    g.Army[based].nHomeCity = static_cast<int8_t>(second);
    aiSendArmiesToCity(4, second, 0);
    EXPECT_EQ(sentTo(second), 0) << "the last hero stays: one is based there";
}

} // namespace
