// The computer player's plans and hatred, as every machine applies them.
#include <gtest/gtest.h>

#include <cstring>

#include "rules/ai_plans.h"
#include "tests/rules/war_map_fixture.h"
#include "world/state_queries.h"

namespace {

using namespace war_test;

class AiPlans : public ::testing::Test {
protected:
    void SetUp() override {
        buildPlainMap(20, 20);
        prepareWar();
        defineArmyType(0, 0, {"Foot", 3, 2, 10});
        defineArmyType(1, 0, {"Foot", 3, 2, 10});
        placeCity(10, 10, 0);
    }
};

TEST_F(AiPlans, AnArmysPlanMovesItAndKeepsTheRestOfItsRecord) {
    const int16_t army = addArmy(0, 0, 3, 3);
    ArmyRec planned = g.Army[army];
    planned.nX = 5;
    planned.nY = 6;
    planned.nDestX = 9;
    planned.nDestY = 9;
    planned.nHomeCity = 0;
    planned.aiTask = 4;
    planned.aiTaskArg[0] = 7;
    planned.wMoves = 0xFFFF; // not the plan's: left as it was
    planned.nGroup = 99;
    const ArmyRec before = g.Army[army];
    ASSERT_TRUE(msgAiArmyPlan(army, planned));
    const ArmyRec& a = g.Army[army];
    EXPECT_EQ(a.nX, 5);
    EXPECT_EQ(a.nY, 6);
    EXPECT_EQ(a.nDestX, 9);
    EXPECT_EQ(a.aiTask, 4);
    EXPECT_EQ(a.aiTaskArg[0], 7);
    EXPECT_EQ(a.wMoves, before.wMoves);
    EXPECT_EQ(a.nGroup, before.nGroup);
    EXPECT_EQ(cellArmy(*mapCellAt(3, 3)), 0u) << "the cell it left is empty again";
    EXPECT_EQ(cellArmy(*mapCellAt(5, 6)), 1u);
    EXPECT_EQ(cellOwner(*mapCellAt(5, 6)), 0u);
}

TEST_F(AiPlans, PlansNoMachineMayTakeAreRefusedWhole) {
    struct Case {
        const char* what;
        int16_t army; // 0: the side 0 army, 1: side 1's, else as given
        int16_t x, y;
        int8_t home;
        bool person;
    };
    const Case cases[] = {
        {"an army of a person's side", 0, 4, 4, 0, true},    {"off the map", 0, 40, 4, 0, false},
        {"a home past the city table", 0, 4, 4, 90, false},  {"army 0", -1, 4, 4, 0, false},
        {"past the army table", kMaxArmies, 4, 4, 0, false}, {"an army not in use", 1, 4, 4, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const int16_t army = addArmy(0, 0, 3, 3);
        int16_t target = army;
        if (c.army == -1) target = 0;
        if (c.army == kMaxArmies) target = kMaxArmies;
        if (c.army == 1) target = static_cast<int16_t>(army + 1);
        if (c.person) g.Side[0].nController = kControllerPerson;
        ArmyRec planned = g.Army[army];
        planned.nX = c.x;
        planned.nY = c.y;
        planned.nHomeCity = c.home;
        const ArmyRec before = g.Army[army];
        EXPECT_FALSE(msgAiArmyPlan(target, planned));
        EXPECT_EQ(std::memcmp(&g.Army[army], &before, sizeof before), 0);
    }
}

TEST_F(AiPlans, HatredIsCappedAndTakenForComputerSidesOnly) {
    const uint16_t hatred[8] = {0, 100, 101, 60000, 5, 0, 0, 0};
    ASSERT_TRUE(msgAiHatred(1, hatred));
    EXPECT_EQ(g.Diplomacy[1].nHatred[1], 100);
    EXPECT_EQ(g.Diplomacy[1].nHatred[2], 100);
    EXPECT_EQ(g.Diplomacy[1].nHatred[3], 100);
    EXPECT_EQ(g.Diplomacy[1].nHatred[4], 5);
    g.Side[2].nController = kControllerPerson;
    const uint16_t was = g.Diplomacy[2].nHatred[1];
    EXPECT_FALSE(msgAiHatred(2, hatred));
    EXPECT_EQ(g.Diplomacy[2].nHatred[1], was);
    for (int16_t side : {-1, 8, 9}) EXPECT_FALSE(msgAiHatred(side, hatred)) << side;
}

} // namespace
