/*
 * Checks how the production names of a city become production slots. rebuildCityProduction drops
 * repeated names from szProd, looks the others up among the army types of the given side and lists
 * the hits in nSlotType in build order, while addCityProductionType chooses which name to fill or
 * replace. Both work on g.City[0] and the type tables set up by the fixture, so the names are set
 * first and rebuilt before anything relies on slots.
 */
#include "world/city_production.h"

#include <gtest/gtest.h>

#include "tests/support/scenario_fixture.h"

namespace {

class CityProduction : public ::testing::Test {
protected:
    void SetUp() override {
        resetGameState();
        // The numbers after a name are strength and build turns; the place in this array becomes
        // the army type index.
        const ArmyTypeRec types[] = {fixture::armyType("PIKE", 2, 2), fixture::armyType("BOW", 3, 1),
                                     fixture::armyType("KNIGHT", 5, 2), fixture::armyType("MAGE", 1, 4)};
        for (int i = 0; i < 4; ++i) g.ArmyType[0][i] = types[i];
        // Index 9 is an ally slot, and only the neutral side has a type there.
        g.ArmyType[kNeutralSide][9] = fixture::armyType("ORC", 1, 1);
        g.nCity = 1;
        g.City[0].nOwner = 0;
    }
    void TearDown() override { resetGameState(); }
    // Sets all four entries, so an empty string clears one. The slots stay as they were until the
    // next rebuild.
    void names(const char* a, const char* b, const char* c, const char* d) {
        const char* n[4] = {a, b, c, d};
        for (int i = 0; i < 4; ++i) fixture::setText(g.City[0].szProd[i], n[i]);
    }
    CityRec& city() { return g.City[0]; }
};

} // namespace

TEST_F(CityProduction, DuplicatesGoCaseIgnoredResolvingNeedsTheCase) {
    // "pike" and the last "PIKE" go as repeats and "Bow" moves up to entry 1. It stays in the list
    // but gets no slot, because the type is spelled "BOW".
    names("PIKE", "pike", "Bow", "PIKE");
    rebuildCityProduction(0, 0);
    EXPECT_STREQ(city().szProd[0], "PIKE");
    EXPECT_STREQ(city().szProd[1], "Bow");
    EXPECT_EQ(city().szProd[2][0], '\0');
    EXPECT_EQ(city().nSlots, 1);
    EXPECT_EQ(city().bProdFlag[0], 1);
    EXPECT_EQ(city().bProdFlag[1], 0);
}

TEST_F(CityProduction, FastestBuiltFirstThenWeakest) {
    names("MAGE", "KNIGHT", "BOW", "PIKE");
    rebuildCityProduction(0, 0);
    ASSERT_EQ(city().nSlots, 4);
    // These are army type indexes, not positions in the list of names.
    const uint8_t expected[4] = {1, 0, 2, 3}; // BOW (1 turn), PIKE (2, strength 2), KNIGHT (2, 5), MAGE (4)
    for (int i = 0; i < 4; ++i) EXPECT_EQ(city().nSlotType[i], expected[i]) << i;
}

TEST_F(CityProduction, OnlyTheNeutralSideResolvesAllySlots) {
    names("ORC", "PIKE", "", "");
    rebuildCityProduction(0, 0);
    EXPECT_EQ(city().nSlots, 1);
    // Names are looked up in the owner's own table, so the neutral side needs a PIKE of its own.
    // ORC then comes first with 1 turn against 2.
    g.ArmyType[kNeutralSide][0] = fixture::armyType("PIKE", 2, 2);
    city().nOwner = kNeutralSide;
    rebuildCityProduction(0, kNeutralSide);
    EXPECT_EQ(city().nSlots, 2);
    EXPECT_EQ(city().nSlotType[0], 9);
}

TEST_F(CityProduction, AddTypeChoosesItsEntry) {
    names("PIKE", "", "BOW", "");
    addCityProductionType(0, 0, "KNIGHT", 0);
    EXPECT_STREQ(city().szProd[1], "KNIGHT") << "the first empty name";
    addCityProductionType(0, 0, "knight", 0);
    EXPECT_EQ(city().szProd[3][0], '\0') << "already there, case ignored";

    names("PIKE", "GHOST", "BOW", "KNIGHT");
    // The rebuild finds that GHOST matches no type, which makes its entry free to take.
    rebuildCityProduction(0, 0);
    addCityProductionType(0, 0, "MAGE", 0);
    EXPECT_STREQ(city().szProd[1], "MAGE") << "the first unresolved name";

    // All four resolve: the name of resolved slot 0 (BOW, the fastest) is replaced.
    city().nCurSlot = 1;
    city().nTurnsLeft = 1;
    fixture::setText(city().szProd[1], "GHOST");
    names("PIKE", "MAGE", "BOW", "KNIGHT");
    rebuildCityProduction(0, 0);
    g.ArmyType[0][4] = fixture::armyType("SLING", 1, 1);
    addCityProductionType(0, 0, "SLING", 0);
    EXPECT_STREQ(city().szProd[2], "SLING");
    EXPECT_EQ(city().nTurnsLeft, 0) << "BOW was in production and is no longer produced";

    names("PIKE", "MAGE", "SLING", "KNIGHT");
    rebuildCityProduction(0, 0);
    city().nCurSlot = 0;
    city().nTurnsLeft = 2;
    addCityProductionType(0, 0, "BOW", 7);
    EXPECT_STREQ(city().szProd[2], "SLING") << "no resolved slot 7: nothing changes";
    EXPECT_EQ(city().nTurnsLeft, 2);
}
