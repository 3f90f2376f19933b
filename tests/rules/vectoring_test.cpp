// Vectoring: stacks sent from a city, and the vectoring window's drawing of targets.

#include <gtest/gtest.h>

#include "rules/side_production.h"
#include "rules/vector_group.h"
#include "rules/vectoring.h"
#include "rules/vectoring_window.h"
#include "tests/rules/economy_fixture.h"
#include "world/selection.h"

using namespace econ_test;
using war_test::placeCity;

namespace {

class Vectoring : public EconomyTest {
protected:
    void resetGame() override {
        EconomyTest::resetGame();
        a = placeCity(1, 1, 0, 1, "A");
        b = placeCity(6, 1, 0, 1, "B");
        c = placeCity(11, 1, 0, 1, "C");
        d = placeCity(1, 10, 0, 1, "D");
        enemy = placeCity(11, 10, 1, 1, "E");
        vectoringOpen();
    }
    void select(std::initializer_list<int16_t> armies) {
        SelectionRec& sel = gSelection[0];
        sel = SelectionRec{};
        for (int16_t n : armies) sel.nArmy[sel.nCount++] = static_cast<uint16_t>(n);
        sel.nLeader = sel.nArmy[0];
    }
    int8_t target(int16_t city) const { return g.City[city].nVectorTo; }
    int16_t a = -1, b = -1, c = -1, d = -1, enemy = -1;
};

TEST_F(Vectoring, AStackInACityLeavesForItsTarget) {
    const int16_t x = placeArmy(0, 0, 1, 1), y = placeArmy(0, 0, 1, 1);
    select({x, y});
    postVectorStack(0); // no target yet: the stack stays
    EXPECT_EQ(g.Army[x].nX, 1);
    EXPECT_EQ(gSelection[0].nLeader, x);

    postCityVector(a, c);
    postVectorStack(0);
    for (int16_t n : {x, y}) {
        EXPECT_EQ(g.Army[n].nX, kArmyInTransit);
        EXPECT_EQ(g.Army[n].nToCity, c);
        EXPECT_EQ(g.Army[n].nFromCity, a);
    }
    EXPECT_EQ(gSelection[0].nLeader, 0);
    EXPECT_EQ(armiesAt(1, 1, nullptr), 0);

    msgSideProduction(0);
    msgSideProduction(0);
    EXPECT_EQ(armiesAt(11, 1, nullptr), 2); // the vectored stack arrived
}

TEST_F(Vectoring, AStackOutsideACityOrAWrongTargetStays) {
    const int16_t x = placeArmy(0, 0, 4, 4);
    select({x});
    postVectorStackTo(0, b);
    EXPECT_EQ(g.Army[x].nX, 4);
    g.Army[x].nX = 1;
    g.Army[x].nY = 1;
    msgVectorStackTo(0, 80);
    msgVectorStackTo(0, -1);
    postVectorStackTo(0, enemy); // another side's city
    g.City[c].nLevel = 0;
    postVectorStackTo(0, c); // razed
    msgCityVector(a, 99);
    EXPECT_EQ(g.Army[x].nX, 1);
    EXPECT_EQ(target(a), -1);
    postVectorStackTo(0, b);
    EXPECT_EQ(g.Army[x].nToCity, b);
}

// The line follows the pointer: A dragged over B to C ends vectored to C.
TEST_F(Vectoring, DraggingDrawsTheLineToTheCityUnderThePointer) {
    vectoringPress(a);
    vectoringDrag(b);
    EXPECT_EQ(target(a), b);
    vectoringDrag(c);
    vectoringRelease(c);
    EXPECT_EQ(target(a), c);
    EXPECT_EQ(gVectorSource, -1);

    vectoringPress(a); // a press clears the target, a release on the same city keeps it clear
    EXPECT_EQ(target(a), -1);
    vectoringRelease(a);
    EXPECT_EQ(target(a), -1);

    vectoringPress(enemy); // not ours: nothing
    vectoringRelease(a);
    EXPECT_EQ(target(enemy), -1);
    EXPECT_EQ(target(a), -1);
}

TEST_F(Vectoring, MoveAllRedirectsEveryCityOfTheTarget) {
    postCityVector(a, d);
    postCityVector(b, d);
    postCityVector(c, b);
    g.City[c].nVectorTo = static_cast<int8_t>(d);
    postCityVector(d, a); // D keeps its own line
    vectoringSetMoveAll(true);
    vectoringPress(d);
    vectoringRelease(d);
    vectoringPress(b);
    EXPECT_FALSE(gVectorRedirect);
    vectoringRelease(b);
    EXPECT_EQ(target(a), b);
    EXPECT_EQ(target(b), -1); // never to itself
    EXPECT_EQ(target(c), b);
    EXPECT_EQ(target(d), a);
}

// Clear All is one person's: in hot-seat play the others keep their lines.
TEST_F(Vectoring, ClearAllClearsTheCurrentSidesLinesOnly) {
    EXPECT_EQ(countVectoringCities(0), 0);
    const int16_t theirs = placeCity(11, 13, 1, 1, "F");
    g.City[enemy].nVectorTo = static_cast<int8_t>(theirs);
    postCityVector(a, b);
    postCityVector(c, b);
    EXPECT_EQ(countVectoringCities(0), 2);
    vectoringClearAll();
    EXPECT_EQ(countVectoringCities(0), 0);
    EXPECT_EQ(target(enemy), theirs);
}

TEST_F(Vectoring, TheGroupWindowSendsTheStackButNotHome) {
    const int16_t x = placeArmy(0, 0, 1, 1);
    select({x});
    vectorGroupOpen(-1, -1);
    ASSERT_EQ(gVectorFromCity, a);
    vectorGroupPick(1, 2); // nearest own city is the origin
    EXPECT_EQ(g.Army[x].nX, 1);
    vectorGroupPick(8, 12); // the enemy's city is nearer, but only own cities count
    EXPECT_EQ(g.Army[x].nToCity, d);
    EXPECT_EQ(g.Army[x].nX, kArmyInTransit);
}

} // namespace
