// Attack planning: how many cities attack, which city attacks what, the countdowns, and when the
// armies of an attacking city set out.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/ai/ai_attack_fixture.h"

using namespace ai_test;

namespace {

// Roles, targets, countdowns and graph links are written by hand, then one planning step runs:
// balancing the number of attacks, choosing a pair, counting down or sending the stacks out.
// Cities are numbered in the order they are placed, and several tests rely on that.
class AttackPlanning : public AiWarGame {
protected:
    // The owner is checked as well as the role, so a role noted for a city the side does not hold
    // is not counted.
    int attackingCities() {
        int n = 0;
        for (int c = 0; c < g.nCity; ++c) n += g.City[c].nOwner == kAi && aiIsAttackRole(me().nCityRole[c]);
        return n;
    }
    // An own city in row 1 with an enemy city below it in row 5, linked.
    int16_t linkedPair(int column, uint8_t role) {
        // Columns are 3 apart because a city is two cells wide. The + 1 leaves column 0 room for
        // the link, which ends one cell left of the enemy city. That city is placed right after
        // this one, so callers find it at the returned index + 1.
        const int16_t own = city(3 * column + 1, 1, kAi, role);
        link(own, city(3 * column + 1, 5, kEnemy), 20);
        return own;
    }
};

// The ideal is (half the neutral and search cities + the active ones) / 4, rounded down, with
// attacking cities counted as active. Four neutral, four search and four active give (4 + 4) / 4 =
// 2. Three active give 0 but are raised to one, while two neutral and one active stay at none.
TEST_F(AttackPlanning, KeepsAboutAQuarterOfTheCitiesAttacking) {
    struct Case {
        const char* what;
        std::vector<uint8_t> roles;
        int attacking;
    } const cases[] = {
        {"three active cities: raised to one", {5, 5, 5}, 1},
        {"two neutral and one active: none", {3, 3, 5}, 0},
        {"one neutral city alone: none", {3}, 0},
        {"eight active", {5, 5, 5, 5, 5, 5, 5, 5}, 2},
        {"half the neutral and search cities count", {3, 3, 3, 3, 2, 2, 2, 2, 5, 5, 5, 5}, 2},
        {"active roles 5-10 all count", {5, 6, 7, 8, 9, 10, 10, 10}, 2},
        {"too many attacks end", {5, 11, 11, 11}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startPlain(40, 12);
        int column = 0;
        for (const uint8_t role : c.roles) {
            const int16_t own = linkedPair(column++, role);
            if (aiIsAttackRole(role)) attack(own, static_cast<int16_t>(own + 1), 9);
        }
        aiBalanceAttacks();
        EXPECT_EQ(attackingCities(), c.attacking);
    }
}

TEST_F(AttackPlanning, ExcessAttacksEndShortestCountdownFirst) {
    // The attacks end in the order 2, 0, 3: first the two with count 3, the later city before the
    // earlier, then city 3 from the tie at 5.
    const int counts[] = {3, 5, 3, 5};
    int16_t cities[4] = {};
    for (int i = 0; i < 4; ++i) {
        cities[i] = linkedPair(i, AI_ROLE_ATTACK);
        attack(cities[i], static_cast<int16_t>(cities[i] + 1), counts[i]);
    }
    aiBalanceAttacks(); // ideal (0 + 4) / 4 = 1: three attacks end, ties from the last city down
    EXPECT_EQ(+me().nCityRole[cities[1]], AI_ROLE_ATTACK) << "the first of the longest countdowns stays";
    for (const int i : {0, 2, 3}) {
        EXPECT_EQ(+me().nCityRole[cities[i]], AI_ROLE_ACTIVE) << i;
        EXPECT_EQ(+me().nRoleTarget[cities[i]], 0);
        EXPECT_EQ(+me().nRoleCount[cities[i]], 0);
    }
}

TEST_F(AttackPlanning, CountdownsByControllerLevel) {
    struct Case {
        uint16_t controller;
        int least, most;
    } const cases[] = {{0, 6, 15}, {1, 6, 25}, {2, 6, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controller);
        startPlain(40, 12);
        g.Side[kAi].nController = c.controller;
        const int16_t own = linkedPair(0, AI_ROLE_ACTIVE);
        xSetRandomSeed(77);
        int least = 1000, most = 0;
        for (int i = 0; i < 300; ++i) {
            // The previous round left the city attacking, so it is made active again to be
            // available for a new attack. The fixed seed keeps the 300 draws the same on every
            // run.
            me().nCityRole[own] = AI_ROLE_ACTIVE;
            ASSERT_EQ(aiFormAttack(), 1);
            EXPECT_EQ(+me().nCityRole[own], AI_ROLE_ATTACK);
            EXPECT_EQ(+me().nRoleTarget[own], own + 1);
            least = std::min<int>(least, me().nRoleCount[own]);
            most = std::max<int>(most, me().nRoleCount[own]);
        }
        EXPECT_EQ(least, c.least);
        EXPECT_EQ(most, c.most);
    }
}

// A target some city already attacks is worth little, and the city that would attack it loses the
// flat bonus; when the best pair's target is attacked, the choice seen from the foreign cities
// replaces it only with a target nobody attacks yet.
TEST_F(AttackPlanning, PrefersTargetsNobodyAttacksYet) {
    // Says which side the link between b and the far city starts from: one from b is seen by the
    // normal choice, one to b only by the choice made from the foreign cities.
    enum Far { NONE, LINKED_FROM_B, LINKED_TO_B, ATTACKED_LINKED_TO_B };
    struct Case {
        const char* what;
        Far far;
        bool farChosen;
    } const cases[] = {
        {"a far target nobody attacks beats a near attacked one", LINKED_FROM_B, true},
        {"the reverse choice finds a target nobody attacks", LINKED_TO_B, true},
        {"an attacked target of the reverse choice does not replace the pair", ATTACKED_LINKED_TO_B, false},
        {"with only attacked targets the pair stays", NONE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startPlain(40, 12);
        const int16_t a = city(1, 1, kAi);
        const int16_t b = city(10, 1, kAi, AI_ROLE_ACTIVE);
        const int16_t near = city(10, 5, kEnemy);
        const int16_t far = city(30, 5, kEnemy);
        attack(a, near, 9);
        link(b, near, 10);
        // At 90 against 10 the far city is much dearer to reach, so it can win only because the
        // near one is already attacked.
        if (c.far == LINKED_FROM_B) link(b, far, 90);
        if (c.far == LINKED_TO_B || c.far == ATTACKED_LINKED_TO_B) link(far, b, 5);
        if (c.far == ATTACKED_LINKED_TO_B) attack(city(1, 9, kAi), far, 9);
        int16_t from = -1, target = -1;
        ASSERT_EQ(aiChooseAttack(&from, &target), 1);
        EXPECT_EQ(from, b);
        EXPECT_EQ(target, c.farChosen ? far : near);
    }
}

// The only link runs from the neutral city to the own one, so the pair can be found only from the
// foreign side.
TEST_F(AttackPlanning, NoTargetAtAllLeavesTheChoiceToTheForeignSide) {
    const int16_t own = city(1, 1, kAi, AI_ROLE_ACTIVE);
    const int16_t neutral = city(10, 1, kNeutralSide);
    int16_t from = -1, target = -1;
    EXPECT_EQ(aiChooseAttack(&from, &target), 0) << "no link at all";
    link(neutral, own, 30);
    EXPECT_EQ(aiChooseAttack(&from, &target), 1);
    EXPECT_EQ(target, neutral);
    EXPECT_EQ(from, own);
}

TEST_F(AttackPlanning, CountdownEndsAttacks) {
    struct Case {
        const char* what;
        int count;
        void (*change)(int16_t from, int16_t target);
        bool goesOn;
        int countAfter;
    } const cases[] = {
        {"count 2 runs one more turn", 2, [](int16_t, int16_t) {}, true, 1},
        {"count 1 ends without a decrement", 1, [](int16_t, int16_t) {}, false, 0},
        {"a razed target ends it", 9, [](int16_t, int16_t t) { g.City[t].nLevel = 0; }, false, 0},
        {"a taken target ends it", 9, [](int16_t, int16_t t) { g.City[t].nOwner = kAi; }, false, 0},
        {"a reserved city ends it", 9,
         [](int16_t from, int16_t) { g.AiSide[kAi].nReservedCity = static_cast<uint8_t>(from); }, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startPlain(40, 12);
        const int16_t from = city(1, 1, kAi); // no links: balancing forms nothing new
        const int16_t target = city(10, 1, kEnemy);
        attack(from, target, c.count);
        c.change(from, target);
        aiDecrementAndCheckAttacks();
        EXPECT_EQ(+me().nCityRole[from], c.goesOn ? AI_ROLE_ATTACK : AI_ROLE_ACTIVE);
        EXPECT_EQ(+me().nRoleCount[from], c.countAfter);
        // The target has index 1, so a cleared 0 cannot be mistaken for it.
        EXPECT_EQ(+me().nRoleTarget[from], c.goesOn ? target : 0);
    }
}

// An attacking city with four armies (half a stack) and a linked enemy city nobody defends: in the
// first sweep only when the stack reaches the target this turn.
TEST_F(AttackPlanning, FirstSweepOnlyAttacksTargetsReachableThisTurn) {
    // The link costs 12 and the first sweep wants 2 more: 14 moves go, 13 wait. The last row shows
    // that 13 are enough to take the city once the second sweep drops that demand. The sweeps are
    // numbered backwards: phase 1 is the first, phase 0 the second.
    struct Case {
        uint16_t phase;
        int movesLeft;
        bool attacks;
    } const cases[] = {{1, 14, true}, {1, 13, false}, {0, 13, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "phase " << c.phase << ", moves " << c.movesLeft);
        startPlain(20, 6);
        const int16_t own = city(1, 1, kAi);
        const int16_t target = city(8, 1, kEnemy);
        attack(own, target, 9);
        link(own, target, 12); // six cells of open land to the cell next to it
        stack(1, 1, 4, c.movesLeft);
        // A started attack returns the target's index plus 100, here 101, and 0 means that nothing
        // set out.
        EXPECT_EQ(aiCheckCityForAttack(own, c.phase, 1), c.attacks ? target + 100 : 0);
        EXPECT_EQ(+g.City[target].nOwner, c.attacks ? kAi : kEnemy);
    }
}

TEST_F(AttackPlanning, AFullStackAttacksInTheSecondSweepWhateverTheOdds) {
    for (const uint16_t phase : {1, 0}) {
        SCOPED_TRACE(phase);
        startPlain(20, 6);
        defineArmyType(kEnemy, 1, {"Giants", 15, 7, 8});
        const int16_t own = city(1, 1, kAi);
        const int16_t target = city(8, 1, kEnemy);
        for (int i = 0; i < 8; ++i) addArmy(kEnemy, 1, 8, 1);
        attack(own, target, 9);
        // A cost of 4 is well within the 12 moves left, so distance is not what holds the first
        // sweep back; eight Giants in the city are.
        link(own, target, 4);
        const int16_t first = stack(1, 1, 8);
        // Only the order to attack is checked, not who wins.
        EXPECT_EQ(aiCheckCityForAttack(own, phase, 1), phase == 0 ? target + 100 : 0);
        EXPECT_EQ(g.Army[first].aiTask, phase == 0 ? AI_TASK_CITY_POINT : AI_TASK_NULL);
    }
}

TEST_F(AttackPlanning, ACapturedCityAttacksOnInTheSameSweep) {
    startPlain(30, 6);
    const int16_t own = city(1, 1, kAi);
    const int16_t first = city(8, 1, kEnemy);
    const int16_t second = city(15, 1, kEnemy);
    attack(own, first, 9);
    link(own, first, 6);
    // No attack is set by hand for the first target, so the sweep has to carry on from there by
    // itself, along this link.
    link(first, second, 6);
    stack(1, 1, 4, 40);
    aiCheckCitiesForAttack();
    EXPECT_EQ(+g.City[first].nOwner, kAi);
    EXPECT_EQ(+g.City[second].nOwner, kAi) << "the stack in the city it took went on";
}

} // namespace
