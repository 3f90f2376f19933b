// The neutral cities produce at the start of each round, without upkeep, and re-arm.

#include <gtest/gtest.h>

#include "rules/neutral_production.h"
#include "tests/rules/economy_fixture.h"

using namespace econ_test;
using war_test::placeCity;

namespace {

// Checks how a neutral city counts down, makes an army and picks what to make next. The fixture's
// resetGame sets up one neutral city with two production slots, and the tests then set its
// countdown and the turn number and call runNeutralProduction or rearmNeutralCity directly.
// Results are read back from the shared game state, which is why a test that needs a fresh city
// calls resetGame again.
class NeutralProduction : public EconomyTest {
protected:
    void resetGame() override {
        EconomyTest::resetGame();
        defineType(kNeutralSide, 0, {"MILITIA", 2, 10, 1, 2, 3, 1, 5});
        defineType(kNeutralSide, 1, {"GUARD", 4, 10, 2, 4, 3, 1, 5});
        city = placeCity(5, 5, kNeutralSide);
        CityRec& c = g.City[city];
        c.nSlots = 2;
        c.nSlotType[0] = 0;
        c.nSlotType[1] = 1;
        c.nCurSlot = 0;
        optNeutralProduce.set(g.Options, 1);
    }
    int16_t city = -1;
};

TEST_F(NeutralProduction, ProducesWithoutUpkeepThenRearms) {
    // The first run only lowers the countdown from 2 to 1; the second brings it to 0, makes the
    // army and re-arms in the same call.
    g.City[city].nTurnsLeft = 2;
    runNeutralProduction();
    EXPECT_EQ(countArmies(kNeutralSide), 0);
    EXPECT_EQ(g.City[city].nTurnsLeft, 1);

    gTurnSequencer.nTurn = 7; // re-arms with slot 7 mod 2
    runNeutralProduction();
    ASSERT_EQ(countArmies(kNeutralSide), 1);
    EXPECT_EQ(armyUpkeep(g.Army[g.nArmy - 1]), 0u);
    EXPECT_EQ(g.City[city].nCurSlot, 1);
    EXPECT_EQ(g.City[city].nTurnsLeft, 4);
}

TEST_F(NeutralProduction, RearmingNeedsTheOptionRoomAndAKnownSlotCount) {
    g.City[city].nTurnsLeft = 0;
    optNeutralProduce.set(g.Options, 0);
    rearmNeutralCity(city);
    EXPECT_EQ(g.City[city].nTurnsLeft, 0);

    optNeutralProduce.set(g.Options, 1);
    for (int i = 0; i < 4; ++i) placeArmy(kNeutralSide, 0, 5, 5); // level 1 + 3 armies: full
    rearmNeutralCity(city);
    EXPECT_EQ(g.City[city].nTurnsLeft, 0);

    resetGame();
    g.City[city].nTurnsLeft = 0;
    g.City[city].nSlots = 9; // from a file: only the four slots are used
    g.City[city].nSlotType[3] = 1;
    // With four usable slots, 7 mod 4 picks slot 3. Its type is 1, and that type number, not the
    // slot index, is what nCurSlot holds afterwards.
    gTurnSequencer.nTurn = 7;
    rearmNeutralCity(city);
    EXPECT_EQ(g.City[city].nCurSlot, 1);
}

} // namespace
