// The A-grade stack's forming: which sides keep one, the forming threshold, who becomes a member and
// in which order, compaction, and joining.

#include <gtest/gtest.h>

#include "tests/ai/ai_agrade_fixture.h"
#include "world/army_alloc.h"

using namespace agrade_test;

namespace {

class AGradeStack : public AGradeGame {};

// Allies start at slot 8 and mercenaries at slot 12, and a flyer counts only inside the range its
// class's type count covers. With one ally type that range is slot 8 alone, so a flyer in slot 9
// is ignored. An ally count of 5 would run on to slot 12 if it were not held to the class's own
// slots.
TEST_F(AGradeStack, OnlyTheHighestLevelWithFlyingAlliesOrMercenariesKeepsAStack) {
    struct Case {
        const char* what;
        uint16_t controller;
        int flyingSlot; // -1: every type walks
        uint16_t allyTypes, mercTypes;
        bool stack;
    } cases[] = {
        {"flying ally", 2, GRIFFIN, 1, 1, true},
        {"flying mercenary", 2, SELLSWORD, 0, 1, true},
        {"lower levels", 0, GRIFFIN, 1, 1, false},
        {"middle level", 1, GRIFFIN, 1, 1, false},
        {"every type walks", 2, -1, 1, 1, false},
        {"a flyer beyond the ally types", 2, 9, 1, 1, false},
        // Type counts past four stay within their class's slots.
        {"ally count reaching the mercenaries", 2, 12, 5, 0, false},
        {"mercenary count past the type table", 2, -1, 0, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture makes slot 8 a flyer and each case may add another, so all slots go back to
        // walking before the case sets its own.
        for (int slot = 0; slot < kArmyTypeSlots; ++slot) g.ArmyType[0][slot].nMoveKind = MOVE_KIND_NONE;
        if (c.flyingSlot >= 0) g.ArmyType[0][c.flyingSlot].nMoveKind = MOVE_KIND_FLY;
        g.Side[0].nController = c.controller;
        g.nAllyTypes[0] = c.allyTypes;
        g.nSpecialTypes[0] = c.mercTypes;
        // A blank record keeps the verdict of the previous case out of this one.
        rec() = AiSideRec{};
        aiCheckAGradeFlyers();
        // The check marks itself done with either verdict, so this flag alone does not tell
        // whether a stack is kept.
        EXPECT_EQ(rec().bFlyerCheckDone, 1);
        EXPECT_EQ(rec().bNoAStack, c.stack ? 0 : 1);
    }
}

// A griffin or a sellsword is worth 2 points and a footman 1. One griffin and three footmen make 2
// + 3 = 5, which forms a stack under a flying hero. A walking hero cannot take the footmen, so the
// same armies give him 2, while three griffins give him 6. The sellsword walks here and still
// counts double.
TEST_F(AGradeStack, AHeroInACityFormsAtFivePointsFlyingAlliesAndMercenariesCountTwice) {
    struct Case {
        const char* what;
        bool heroFlies;
        int griffins, sellswords, foot;
        int members; // 0: no stack
    } cases[] = {
        {"flying hero, ally and three footmen", true, 1, 0, 3, 5},
        {"walking hero lists only the ally", false, 1, 0, 3, 0},
        {"four footmen are not enough", true, 0, 0, 4, 0},
        {"a mercenary counts like an ally", true, 0, 1, 3, 5},
        {"three allies for a walking hero", false, 3, 0, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Armies and records of the previous case must go first, since leftovers in the city would
        // add to the points. The city has to be placed again afterwards because the map is
        // rebuilt.
        freshGame();
        placeCity(10, 10, 0);
        const int16_t leader = hero(10, 10, c.heroFlies);
        armies(GRIFFIN, c.griffins, 10, 10);
        armies(SELLSWORD, c.sellswords, 10, 10);
        armies(FOOT, c.foot, 10, 10);
        aiTestFormAGradeStack();
        EXPECT_EQ(rec().bAStack, c.members > 0 ? 1 : 0);
        EXPECT_EQ(memberCount(), c.members);
        if (c.members > 0) {
            EXPECT_EQ(rec().nAStackArmy[0], leader);
            EXPECT_EQ(rec().nHeroFlight, c.heroFlies ? 2 : 0);
        }
    }
}

// Each wrong candidate fails for one reason: 12 moves are too few, the busy hero has 30 but also a
// task, and the third has 30 but stands in the other side's city. That leaves two idle heroes with
// 14 moves each.
TEST_F(AGradeStack, TheFastestIdleHeroInAnOwnCityLeads) {
    placeCity(10, 10, 0);
    placeCity(20, 20, 1);
    // Three griffins are worth 6 points, so both cities hold enough armies and the outcome rests
    // on the heroes alone.
    armies(GRIFFIN, 3, 10, 10);
    armies(GRIFFIN, 3, 20, 20);
    const int16_t slow = hero(10, 10, false, 12);
    const int16_t busy = hero(10, 10, false, 30);
    g.Army[busy].aiTask = AI_TASK_WAIT;
    hero(20, 20, false, 30); // in a foreign city
    const int16_t fast = hero(10, 10, false, 14);
    hero(10, 10, false, 14); // as fast: the downward scan keeps the higher index
    aiTestFormAGradeStack();
    ASSERT_EQ(rec().bAStack, 1);
    EXPECT_NE(rec().nAStackArmy[0], slow);
    // The winner is the unnamed hero added right after `fast`. Naming him as `fast + 1` relies on
    // armies added in a row getting consecutive indices, so nothing may be added between the two.
    EXPECT_EQ(rec().nAStackArmy[0], fast + 1);
}

TEST_F(AGradeStack, FlyingAlliesFillTheStackFromTheirListsEnd) {
    for (uint16_t limit : {8, 4, 12}) {
        SCOPED_TRACE(limit);
        freshGame();
        g.Side[0].nStackMax = limit;
        placeCity(10, 10, 0);
        const int16_t leader = hero(10, 10, true);
        armies(FOOT, 2, 10, 10);
        armies(GRIFFIN, 10, 10, 10);
        aiTestFormAGradeStack();
        // The list holds the first eight griffins met, from the highest army index down.
        const AGradeListRec& allies = gAGradeCandidates.List[AGRADE_ALLIES];
        // The count goes on to 10 although the list stores eight entries, so it must not be used
        // as the bound of a loop over nArmy.
        ASSERT_EQ(allies.nCount, 10);
        // The record has eight places including the hero's, so a limit of 12 still gives 8. A
        // limit of 4 gives the hero followed by nArmy[7], nArmy[6] and nArmy[5].
        const int members = std::min<int>(limit, 8);
        EXPECT_EQ(rec().nAStackArmy[0], leader);
        for (int m = 1; m < members; ++m) EXPECT_EQ(rec().nAStackArmy[m], allies.nArmy[8 - m]) << m;
        EXPECT_EQ(memberCount(), members);
    }
}

// The hero stands in the open and one mercenary is worth less than the five points needed in a
// city, so this way of forming has its own, lower condition.
TEST_F(AGradeStack, AfterARuinSearchOneMercenaryOnTheHerosCellIsEnough) {
    const int16_t leader = hero(15, 15, false);
    armies(FOOT, 3, 15, 15);
    aiTryAGradeStackWithHero(leader);
    EXPECT_EQ(rec().bAStack, 0);
    const int16_t merc = addArmy(0, SELLSWORD, 15, 15);
    // The move kind belongs to the type, so the mercenary already placed becomes a flyer as well
    // as the one added next. The second is then left out for its cell, not for how it moves.
    g.ArmyType[0][SELLSWORD].nMoveKind = MOVE_KIND_FLY;
    addArmy(0, SELLSWORD, 16, 15); // not on his cell
    aiTryAGradeStackWithHero(leader);
    ASSERT_EQ(rec().bAStack, 1);
    EXPECT_EQ(rec().nAStackArmy[0], leader);
    EXPECT_EQ(rec().nAStackArmy[1], merc);
    EXPECT_EQ(memberCount(), 2);
}

// The record mixes a walker, a removed army, an army of side 1 and an empty slot with two
// griffins. Without flight the hero keeps the griffins, so the count with him is 3. With flight
// the footman stays too and the count is 4. The survivors keep their order.
TEST_F(AGradeStack, CompactionDropsTheLostAndWalkersOfAHeroWhoCannotFly) {
    const int16_t leader = hero(15, 15, false);
    const int16_t foot = addArmy(0, FOOT, 15, 15);
    const int16_t dead = addArmy(0, GRIFFIN, 15, 15);
    const int16_t griffin = addArmy(0, GRIFFIN, 15, 15);
    const int16_t taken = addArmy(1, FOOT, 15, 15);
    const int16_t second = addArmy(0, GRIFFIN, 15, 15);
    msgRemoveArmy(dead, false);
    for (uint16_t flight : {0, 1}) {
        SCOPED_TRACE(flight);
        // Compaction rewrites the record in place, so the full list has to be set again for each
        // flight code.
        setStack(leader, {foot, dead, griffin, taken, 0, second}, flight);
        const uint16_t kept[2][4] = {{uint16_t(griffin), uint16_t(second), 0, 0},
                                     {uint16_t(foot), uint16_t(griffin), uint16_t(second), 0}};
        EXPECT_EQ(aiCompactAGradeStack(), flight ? 4 : 3);
        EXPECT_EQ(rec().nAStackArmy[0], leader);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(rec().nAStackArmy[1 + i], kept[flight][i]) << i;
    }
}

// With a limit of 3, the hero and the griffin leave one free place for two footmen. The busy one
// was added last, has the higher index and gets it, and joining clears his search order.
TEST_F(AGradeStack, RecruitsJoinUpToTheStackLimitAndAFullStackTakesNoOne) {
    placeCity(10, 10, 0);
    const int16_t leader = hero(10, 10, true);
    const int16_t griffin = addArmy(0, GRIFFIN, 10, 10);
    const int16_t foot = addArmy(0, FOOT, 11, 11);
    const int16_t busyFoot = addArmy(0, FOOT, 11, 10);
    g.Army[busyFoot].aiTask = AI_TASK_SEARCH; // stands in the city, so it may still join
    setStack(leader, {griffin}, 2);
    g.Side[0].nStackMax = 3;
    aiRecruitInCity(10, 10);
    EXPECT_EQ(memberCount(), 3);
    EXPECT_EQ(rec().nAStackArmy[2], busyFoot); // the city's armies are listed from the highest index
    EXPECT_EQ(g.Army[busyFoot].aiTask, AI_TASK_NULL);

    // The hero and seven entries fill all eight slots. The numbers 900 to 904 are not armies
    // placed by this test; they just make the slots nonzero.
    setStack(leader, {griffin, busyFoot, 900, 901, 902, 903, 904}, 2);
    EXPECT_EQ(aiJoinAGradeStack(foot, -1, -1), 0);
    EXPECT_FALSE(aiIsInAGradeStack(foot));
}

} // namespace
