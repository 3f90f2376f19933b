// Armies on open water with nothing to carry them are lost at their turn start.

#include <gtest/gtest.h>

#include "rules/stranded_armies.h"
#include "tests/rules/economy_fixture.h"

using namespace econ_test;
using war_test::cell;

namespace {

TEST_F(EconomyTest, ArmiesLeftOnOpenWaterAreLost) {
    for (int x = 0; x < 6; ++x) cellTerrain.set(cell(x, 3), war_test::T_WATER);
    cellFeature.set(cell(4, 3), FEATURE_ROAD); // a bridge
    cellPort.set(cell(5, 3), 1);
    g.ArmyType[0][1].nMoveKind = MOVE_KIND_FLY;

    const int16_t swimmer = placeArmy(0, 0, 0, 3);
    const int16_t sailor = placeArmy(0, 0, 1, 3);
    armyAboard.set(g.Army[sailor], 1);
    const int16_t flyer = placeArmy(0, 1, 2, 3);
    const int16_t onBridge = placeArmy(0, 0, 4, 3);
    const int16_t inPort = placeArmy(0, 0, 5, 3);
    const int16_t ashore = placeArmy(0, 0, 6, 3);
    const int16_t enemy = placeArmy(1, 0, 3, 3);

    removeStrandedArmies(0);
    EXPECT_FALSE(armyInUse(g.Army[swimmer]));
    for (int16_t a : {sailor, flyer, onBridge, inPort, ashore, enemy}) EXPECT_TRUE(armyInUse(g.Army[a])) << a;
}

// A hero rides with a flyer of its own group; an army does not.
TEST_F(EconomyTest, AHeroIsCarriedByAFlyerOfItsGroup) {
    cellTerrain.set(cell(3, 3), war_test::T_WATER);
    g.ArmyType[0][1].nMoveKind = MOVE_KIND_FLY;
    const int16_t hero = placeArmy(0, kHeroSlot, 3, 3);
    const int16_t walker = placeArmy(0, 0, 3, 3);
    const int16_t flyer = placeArmy(0, 1, 3, 3);
    g.Army[hero].nGroup = g.Army[flyer].nGroup = g.Army[walker].nGroup = 5;
    EXPECT_FALSE(isArmyStranded(0, hero));
    EXPECT_TRUE(isArmyStranded(0, walker));
    g.Army[flyer].nGroup = 6;
    EXPECT_TRUE(isArmyStranded(0, hero));
    EXPECT_FALSE(isArmyStranded(1, hero));
}

} // namespace
