// A side's turn-start production: countdowns, vectored armies in transit, their arrival or return,
// and the arrival report.

#include <gtest/gtest.h>

#include "rules/side_production.h"
#include "tests/rules/economy_fixture.h"

using namespace econ_test;
using war_test::placeCity;

namespace {

class SideProduction : public EconomyTest {
protected:
    void resetGame() override {
        EconomyTest::resetGame();
        home = placeCity(2, 2, 0, 1, "Home");
        far = placeCity(10, 10, 0, 1, "Far");
        for (int16_t c : {home, far}) { // both build type slot 0
            g.City[c].nSlots = 1;
            g.City[c].nSlotType[0] = 0;
        }
        g.City[home].nCurSlot = 0;
        g.City[home].nTurnsLeft = 1;
    }
    int16_t home = -1, far = -1;
};

TEST_F(SideProduction, CountdownsProduceAndRestart) {
    g.City[far].nCurSlot = 0;
    g.City[far].nTurnsLeft = 2;
    const int16_t idle = placeCity(6, 2, 0);
    g.City[idle].nTurnsLeft = 0;
    const int16_t foreign = placeCity(6, 10, 1);
    g.City[foreign].nCurSlot = 0;
    g.City[foreign].nTurnsLeft = 1;

    postSideProductionRequest(0); // alone, the host's answer is applied before the post returns
    EXPECT_EQ(armiesAt(2, 2, nullptr), 1);
    EXPECT_EQ(g.City[home].nTurnsLeft, 2); // restarted with the type's time
    EXPECT_EQ(g.City[far].nTurnsLeft, 1);
    EXPECT_EQ(countArmies(0), 1);
    EXPECT_EQ(countArmies(1), 0);
    ASSERT_EQ(g.nArrival, 1);
    EXPECT_EQ(g.Arrival[0].nCity, home);
    EXPECT_EQ(g.Arrival[0].nKind, ARRIVAL_PRODUCED);

    msgSideProduction(0);
    EXPECT_EQ(countArmies(0), 2); // far finished, home counted down
    EXPECT_EQ(armiesAt(10, 10, nullptr), 1);
}

// Vectored at turn T, the army is in transit, arrives at T + 1 and stands at the target at T + 2.
TEST_F(SideProduction, VectoredArmiesArriveTwoTurnStartsLater) {
    g.City[home].bVectorOn = 1;
    g.City[home].nVectorTo = static_cast<int8_t>(far);
    g.City[home].nTurnsLeft = 1;
    msgSideProduction(0);
    ASSERT_EQ(countArmies(0), 1);
    const ArmyRec& a = g.Army[g.nArmy - 1];
    EXPECT_EQ(a.nX, kArmyInTransit);
    EXPECT_EQ(a.nToCity, far);
    EXPECT_EQ(a.nFromCity, home);
    EXPECT_EQ(armyUpkeep(a), 2u);
    ASSERT_EQ(g.nArrival, 1);
    EXPECT_EQ(g.Arrival[0].nKind, ARRIVAL_VECTORED_OUT);
    EXPECT_EQ(g.Arrival[0].nOther, far);

    msgSideProduction(0);
    EXPECT_EQ(a.nX, kArmyFree);
    EXPECT_TRUE(armyInUse(a));

    msgSideProduction(0);
    EXPECT_EQ(a.nX, 10);
    EXPECT_EQ(a.nY, 10);
    EXPECT_EQ(armiesAt(10, 10, nullptr), 1);
    ASSERT_GE(g.nArrival, 1);
    EXPECT_EQ(g.Arrival[0].nCity, far);
    EXPECT_EQ(g.Arrival[0].nKind, ARRIVAL_VECTORED_IN);
    EXPECT_EQ(g.Arrival[0].nOther, home);
}

// A target lost on the way sends the army home; when home is lost too, it is lost.
TEST_F(SideProduction, LostTargetsTurnArmiesBackOrLoseThem) {
    g.City[home].nTurnsLeft = 0;
    const int16_t back = placeArmy(0, 0, kArmyFree, kArmyFree);
    g.Army[back].nToCity = static_cast<int8_t>(far);
    g.Army[back].nFromCity = static_cast<int8_t>(home);
    g.City[far].nOwner = 1;
    msgSideProduction(0);
    EXPECT_EQ(g.Army[back].nX, kArmyFree); // turned back, and already on its way home
    EXPECT_EQ(g.Army[back].nToCity, home);
    msgSideProduction(0);
    EXPECT_EQ(g.Army[back].nX, 2);

    const int16_t stray = placeArmy(0, 0, kArmyFree, kArmyFree);
    g.Army[stray].nToCity = static_cast<int8_t>(far);
    g.Army[stray].nFromCity = static_cast<int8_t>(home);
    g.City[home].nOwner = 1;
    msgSideProduction(0);
    msgSideProduction(0);
    EXPECT_FALSE(armyInUse(g.Army[stray]));

    const int16_t nowhere = placeArmy(0, 0, kArmyFree, kArmyFree);
    g.Army[nowhere].nToCity = -1;
    msgSideProduction(0);
    EXPECT_FALSE(armyInUse(g.Army[nowhere]));
}

// Production whose target was lost stays at home from then on.
TEST_F(SideProduction, AVectorToALostCityIsDropped) {
    g.City[home].bVectorOn = 1;
    g.City[home].nVectorTo = static_cast<int8_t>(far);
    g.City[far].nLevel = 0;
    msgSideProduction(0);
    EXPECT_EQ(armiesAt(2, 2, nullptr), 1);
    EXPECT_EQ(g.City[home].nVectorTo, -1);
    EXPECT_EQ(g.City[home].bVectorOn, 1);
}

TEST_F(SideProduction, TheReportKeepsAHundredEntries) {
    g.City[home].nTurnsLeft = 0;
    for (int i = 0; i < 110; ++i) {
        const int16_t a = placeArmy(0, 0, kArmyFree, kArmyFree);
        g.Army[a].nToCity = static_cast<int8_t>(far);
        g.Army[a].nFromCity = static_cast<int8_t>(home);
    }
    msgSideProduction(0);
    EXPECT_EQ(g.nArrival, kMaxArrivals);
    EXPECT_EQ(countArmies(0), 110);
    int standing = 0;
    for (int i = 1; i < g.nArmy; ++i) standing += g.Army[i].nX >= 0;
    EXPECT_EQ(standing, 110);
}

// Only the side whose turn it is here writes the report and ends the wait.
TEST_F(SideProduction, AnotherSidesProductionLeavesTheReport) {
    g.nArrival = 7;
    gProductionWait = 1;
    msgSideProduction(1);
    EXPECT_EQ(g.nArrival, 7);
    EXPECT_EQ(gProductionWait, 1);
    g.nCurSide = 1;
    runSideProduction(1);
    EXPECT_EQ(gProductionWait, 0);
    EXPECT_EQ(g.nArrivalSide, 1);
}

} // namespace
