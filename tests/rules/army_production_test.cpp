// Where new armies stand, what they get, and how many are made.

#include <gtest/gtest.h>

#include <functional>

#include "rules/army_placement.h"
#include "rules/army_production.h"
#include "rules/new_army_stats.h"
#include "tests/rules/economy_fixture.h"

using namespace econ_test;
using war_test::cell;
using war_test::placeCity;

namespace {

// Helpers that crowd cells with armies and then ask where the next one would stand. The tests
// compare the answer as a pair of coordinates.
class Placement : public EconomyTest {
protected:
    void fill(int side, int x, int y, int n) {
        for (int i = 0; i < n; ++i) placeArmy(side, 0, x, y);
    }
    // The four steps visit (x, y), (x + 1, y), (x, y + 1) and (x + 1, y + 1) and put 8 armies on
    // each, 32 in all, so no cell of the city has room left.
    void fillCity(int side, int x, int y) {
        for (int c = 0; c < 4; ++c) fill(side, x + c % 2, y + c / 2, 8);
    }
    std::pair<int, int> place(int side, int x, int y) {
        // The value -9 cannot be a cell, so a refused placement never looks like a real position.
        // On refusal the pair is returned fresh and whatever the call left in px and py is
        // ignored.
        int16_t px = -9, py = -9;
        if (!findPlacement(static_cast<int16_t>(side), static_cast<int16_t>(x), static_cast<int16_t>(y), &px,
                           &py))
            return {-9, -9};
        return {px, py};
    }
};

TEST_F(Placement, AFullCityPlacesBesideItsLeftEdge) {
    placeCity(5, 5, 0);
    fillCity(0, 5, 5);
    // The city covers 5 to 6 both ways, so (4, 6) is the cell left of its lower row.
    EXPECT_EQ(place(0, 5, 5), std::make_pair(4, 6));
}

// Offsets off the map are passed over, never read.
TEST_F(Placement, ACornerCityPlacesOnTheMap) {
    placeCity(0, 0, 0);
    fillCity(0, 0, 0);
    // The cell that served the inland city would be (-1, 1) here, which is off the map, so the
    // search goes on to (2, 0), right of the upper row.
    EXPECT_EQ(place(0, 0, 0), std::make_pair(2, 0));
    placeCity(14, 14, 0);
    fillCity(0, 14, 14);
    // At the far corner the left-hand cell exists again: (14 - 1, 14 + 1) is (13, 15), the same
    // offset as for the city at (5, 5).
    EXPECT_EQ(place(0, 14, 14), std::make_pair(13, 15));
}

TEST_F(Placement, CellsThatNeverTakeTheArmy) {
    struct Case {
        const char* name;
        std::function<void()> block; // something on (5, 5)
        std::pair<int, int> expected;
    };
    // The asked cell is tried first and (6, 5) is the next choice, so each blocked case expects
    // exactly that one step. The neutral city at (4, 4) reaches (5, 5) with its lower right cell
    // and leaves (6, 5) free.
    const Case cases[] = {
        {"empty", [] {}, {5, 5}},
        {"own stack below the limit", [this] { fill(0, 5, 5, 7); }, {5, 5}},
        {"own full stack", [this] { fill(0, 5, 5, 8); }, {6, 5}},
        {"a stack limit above 8 from the data",
         [this] {
             // Eight armies fill a cell even when the side's own limit says 12, so the smaller of
             // the two limits holds.
             g.Side[0].nStackMax = 12;
             fill(0, 5, 5, 8);
         },
         {6, 5}},
        {"enemy army", [this] { fill(1, 5, 5, 1); }, {6, 5}},
        {"neutral city cell", [] { placeCity(4, 4, kNeutralSide); }, {6, 5}},
        {"water", [] { cellTerrain.set(cell(5, 5), war_test::T_WATER); }, {6, 5}},
        {"mountains", [] { cellTerrain.set(cell(5, 5), war_test::T_MOUNTAINS); }, {6, 5}},
        {"peaks", [] { cellTerrain.set(cell(5, 5), war_test::T_PEAKS); }, {6, 5}},
    };
    for (const Case& c : cases) {
        // Terrain, armies and the changed stack limit would otherwise carry over and block the
        // cell in later cases.
        resetGame();
        c.block();
        EXPECT_EQ(place(0, 5, 5), c.expected) << c.name;
    }
    // The neutral side itself may stand in a neutral city.
    resetGame();
    placeCity(4, 4, kNeutralSide);
    EXPECT_EQ(place(kNeutralSide, 5, 5), std::make_pair(5, 5));
}

TEST_F(EconomyTest, NewArmyStatsAddSitesAndClamp) {
    const int16_t city = placeCity(5, 5, 0);
    // The side's bonus is the 2 in the sum below. Forge and Anvil are of type 0 and give 3
    // strength each, and Mill is of type 1 and takes 4 turns off. The sum of 16 is cut to 9.
    g.Side[0].bStrengthBonus = 1;
    g.nSite = 3;
    g.SiteType[0].Bonus = BonusRec{BONUS_STRENGTH, 3, 0, {}};
    g.SiteType[1].Bonus = BonusRec{BONUS_PRODUCTION, 4, 0, {}};
    g.SiteType[2].Bonus = BonusRec{BONUS_BLESS, 0, 0, {}};
    g.Site[0] = SiteRec{5, 8, "Forge", "", 0, 0};
    g.Site[1] = SiteRec{8, 5, "Anvil", "", 0, 0};
    g.Site[2] = SiteRec{8, 8, "Mill", "", 1, 0};
    NewArmyStatsRec s{};
    ASSERT_TRUE(calcNewArmyStats(city, 0, 1, &s)); // strength 8 + 2 + 3 + 3
    EXPECT_EQ(s.nStrength, 9);
    EXPECT_EQ(s.nTurns, 1); // 3 - 4, at least 1
    EXPECT_EQ(s.bBlessed, 0);

    g.Side[0].bStrengthBonus = 0;
    // Forge now points to the blessing type, which gives one strength and the blessed mark. With
    // Mill razed the production bonus is gone too, so slot 0 shows its own 2 turns.
    g.Site[0].nType = 2;  // now a blessing
    g.Site[1].bRazed = 1; // a razed site gives nothing
    g.Site[2].bRazed = 1;
    ASSERT_TRUE(calcNewArmyStats(city, 0, 0, &s)); // strength 3 + 1 for the blessing
    EXPECT_EQ(s.nStrength, 4);
    EXPECT_EQ(s.nTurns, 2);
    EXPECT_EQ(s.bBlessed, 1);

    // Neither the hero slot nor slot 9 has production statistics, and the caller learns this from
    // the return value.
    EXPECT_FALSE(calcNewArmyStats(city, 0, kHeroSlot, &s));
    EXPECT_FALSE(calcNewArmyStats(city, 9, 0, &s));
}

TEST_F(EconomyTest, ProducedArmiesCarryTheirStatistics) {
    const int16_t city = placeCity(5, 5, 0);
    // The arguments after the city are the slot, the number of armies and whether they cost
    // upkeep.
    msgProdArmy(city, 1, 3, 1);
    ASSERT_EQ(countArmies(0), 3);
    // Eight entries are enough because a cell holds at most 8 armies.
    uint16_t here[8];
    EXPECT_EQ(armiesAt(5, 5, here), 3);
    const ArmyRec& a = g.Army[here[0]];
    EXPECT_EQ(armySlot(a), 1u);
    EXPECT_EQ(armyStrength(a), 8u);
    EXPECT_EQ(armyHits(a), 3u);
    EXPECT_EQ(armyMovesLeft(a), 16u);
    EXPECT_EQ(armyMaxMoves(a), 16u);
    EXPECT_EQ(armyUpkeep(a), 4u);
    EXPECT_EQ(armyViewBonus(a), 3u);
    EXPECT_EQ(a.nFromCity, city);
    EXPECT_EQ(a.nDestX, -1);
    EXPECT_TRUE(cellArmy(cell(5, 5)));

    EXPECT_EQ(log.xText().find("msgProdArmy entry"), std::string::npos) << "a trace line, off by default";
    // The settings are read, changed in one field and written back, so the rest of the logging
    // stays as the fixture set it. The level returns to 0 after the call.
    xDebugSettings trace = xGetDebugSettings();
    trace.nLevelLimit = xk_LOG_TRACE;
    xSetDebugSettings(trace);
    msgProdArmy(city, 0, 2, 0); // mercenaries and the neutral side: no upkeep
    EXPECT_NE(log.xText().find("msgProdArmy entry"), std::string::npos) << "shown when asked for";
    trace.nLevelLimit = 0;
    xSetDebugSettings(trace);
    // New records are appended here, so the last one in use belongs to the army made last.
    EXPECT_EQ(armyUpkeep(g.Army[g.nArmy - 1]), 0u);
    // A request for no armies and one for city 45, which was not placed, both add nothing: 3 + 2
    // armies remain 5.
    msgProdArmy(city, 0, 0, 1);
    msgProdArmy(45, 0, 1, 1);
    EXPECT_EQ(countArmies(0), 5);
}

// The remaining count is dropped once no cell is left.
TEST_F(EconomyTest, ProductionStopsWhenNoCellIsLeft) {
    const int16_t city = placeCity(5, 5, 0);
    // With one army to a cell, each placement offset takes a single army. The 30 asked for are
    // more than the search can place, so the total equals the number of offsets.
    g.Side[0].nStackMax = 1;
    msgProdArmy(city, 0, 30, 1);
    EXPECT_EQ(countArmies(0), kPlacementOffsets);
}

// The armies always get the army types of the side they belong to.
TEST_F(EconomyTest, ArmiesAtAnotherSidesCityUseTheirOwnTypes) {
    placeCity(5, 5, 1);
    // Slot 0 of side 1 has strength 6 and slot 0 of side 0 has strength 3. The new army stands at
    // (7, 5), right beside the city of side 1, and must still come out with 3.
    defineType(1, 0, {"BOWMAN", 6, 10, 1, 1, 1, 1, 10});
    msgProdArmyXY(0, 7, 5, 0, 1, 0);
    ASSERT_EQ(countArmies(0), 1);
    EXPECT_EQ(armyStrength(g.Army[g.nArmy - 1]), 3u);
}

} // namespace
