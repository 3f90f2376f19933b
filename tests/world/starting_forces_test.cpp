/*
 * Checks how heroes, armies, garrisons, quests and side flags are set up at the start of a game.
 * SetUp loads the scenario through the map, then the cities and their settings, and stamps the map
 * features before a test calls its own loader. Heroes and armies that the loaders create are
 * collected in FakeRules, where they add up over several loads, so a test clears the armies
 * between loads it counts separately. To vary an input file, a test edits fx, calls fx.write() and
 * loads again.
 */
#include "world/starting_forces.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/bitmap_list.h"
#include "engine/dice.h"
#include "tests/support/scenario_test.h"
#include "world/city_files.h"
#include "world/map_files.h"
#include "world/map_stamping.h"
#include "world/misc_file.h"
#include "world/side_type_files.h"
#include "world/terrain_files.h"

namespace {

class StartingForces : public ScenarioFileTest {
protected:
    void SetUp() override {
        ScenarioFileTest::SetUp();
        // A fixed seed makes random draws repeat from run to run.
        xSetRandomSeed(99);
        ASSERT_TRUE(loadThroughMap());
        ASSERT_EQ(loadCities(), 1);
        ASSERT_EQ(loadCityIni(), 1);
        stampMapFeatures();
        // The list is static and would otherwise still hold the armies of an earlier test.
        FakeRules::armies.clear();
    }
    // One entry can stand for several armies, so the counts are summed. Only entries on the city's
    // own cell (nX, nY) are included.
    int armiesOfCity(int city) {
        int n = 0;
        for (const auto& made : FakeRules::armies)
            if (made.x == g.City[city].nX && made.y == g.City[city].nY) n += made.count;
        return n;
    }
};

} // namespace

TEST_F(StartingForces, HeroIniHeroesJoinAtTheirCells) {
    HeroIniRec twin = fx.heroes[0];
    // The twin stands on another cell, so the name alone must mark it as a repeat.
    twin.nX = 9;
    HeroIniRec other = fx.heroes[0];
    fixture::setText(other.szName, "Tarn");
    other.nSide = 3; // not in play
    // The braced list copies its elements before the vector is replaced, so reading fx.heroes[0]
    // here is well defined.
    fx.heroes = {fx.heroes[0], twin, other};
    fx.write();
    ASSERT_EQ(loadHeroIni(), 1);
    ASSERT_EQ(FakeRules::heroes.size(), 1u) << "the same name again is passed over";
    const HeroOfferRec& offer = FakeRules::heroes[0];
    EXPECT_EQ(offer.nSide, 0);
    EXPECT_EQ(offer.nX, 4);
    EXPECT_EQ(offer.nGender, 1);
    EXPECT_EQ(offer.nPrice, 0);
    EXPECT_GE(offer.nHeroId, 1);
    EXPECT_LE(offer.nHeroId, 30000);
    // The side has its hero from the file, so it is not given a start hero as well.
    EXPECT_EQ(g.Side[0].bStartHero, 0);
}

TEST_F(StartingForces, AnySideBMeansStartHeroesInstead) {
    // The mark of this one side switches the rule for the whole load: the file's heroes are
    // ignored and sides 0 and 1 get start heroes.
    g.Options.bSideB[5] = 1;
    ASSERT_EQ(loadHeroIni(), 1);
    EXPECT_TRUE(FakeRules::heroes.empty());
    EXPECT_EQ(g.Side[0].bStartHero, 1);
    EXPECT_EQ(g.Side[1].bStartHero, 1);
    EXPECT_EQ(g.Side[2].bStartHero, 0);
}

TEST_F(StartingForces, MalformedHeroRecords) {
    const HeroIniRec good = fx.heroes[0];
    // Each call starts from the good record and changes one field, so the result can be blamed on
    // that field alone.
    auto bad = [&](auto change) {
        HeroIniRec rec = good;
        change(rec);
        fx.heroes = {rec};
        fx.write();
        return loadHeroIni();
    };
    EXPECT_EQ(bad([](HeroIniRec& r) { r.nClass = 4; }), 0);
    EXPECT_EQ(bad([](HeroIniRec& r) { r.nLevel = 10; }), 0);
    EXPECT_EQ(bad([](HeroIniRec& r) { r.nX = 16; }), 0);
    EXPECT_EQ(bad([](HeroIniRec& r) { r.Bonus[9].nCode = 40; }), 0);
    EXPECT_EQ(bad([](HeroIniRec& r) { r.nSide = 200; }), 1) << "a side that does not exist is not in play";
    // All 16 bytes are filled, leaving no terminator. The record is accepted and the name is cut
    // to 15 characters.
    EXPECT_EQ(bad([](HeroIniRec& r) { std::memset(r.szName, 'H', 16); }), 1);
    ASSERT_FALSE(FakeRules::heroes.empty());
    EXPECT_EQ(std::strlen(FakeRules::heroes.back().szName), 15u);
}

TEST_F(StartingForces, ArmyIniPlacesAndRefuses) {
    ArmyIniRec intoEnemyCity = fx.armies[0];
    intoEnemyCity.nX = 13; // Dunmore, side 1's capital
    intoEnemyCity.nY = 12;
    ArmyIniRec unknownType = fx.armies[0];
    // Type names are matched by exact case, so this record finds no type. It is passed over and
    // the load goes on.
    fixture::setText(unknownType.szType, "pike");
    ArmyIniRec neutral = fx.armies[0];
    neutral.nSide = kNeutralSide;
    fixture::setText(neutral.szType, "WOLF");
    fx.armies = {fx.armies[0], intoEnemyCity, unknownType, neutral};
    fx.write();
    ASSERT_EQ(loadArmyIni(), 1);
    // The size is only bounded from below because the loader also adds garrisons. Entries 0 and 1
    // are the two accepted records, in file order.
    ASSERT_GE(FakeRules::armies.size(), 2u);
    EXPECT_EQ(FakeRules::armies[0].side, 0);
    EXPECT_EQ(FakeRules::armies[0].count, 2);
    EXPECT_EQ(FakeRules::armies[1].side, kNeutralSide);
    EXPECT_EQ(FakeRules::armies[1].slot, 9);
    EXPECT_EQ(g.bDeployDone, 1);

    // A side outside the table fails the whole load, unlike the two records above that were merely
    // skipped.
    for (int16_t side : {int16_t{9}, int16_t{-1}}) {
        ArmyIniRec rec = fx.armies[0];
        rec.nSide = side;
        fx.armies = {rec};
        fx.write();
        EXPECT_EQ(loadArmyIni(), 0) << side;
    }
}

TEST_F(StartingForces, StartModesAndGarrisons) {
    fx.withArmyIni = false;
    fx.write();
    ASSERT_EQ(loadArmyIni(), 1);
    // Mode 0 without the file acts as mode 1: one army in each city of a side; then a garrison
    // in every city without one.
    EXPECT_EQ(FakeRules::armies.size(), 4u);
    for (int city = 0; city < 4; ++city) EXPECT_EQ(armiesOfCity(city), 1) << city;

    FakeRules::armies.clear();
    // In this mode the sides receive no armies from the loader and deployment stays open, so
    // bDeployDone is 0.
    optStartMode.set(g.Options, START_BUY_ARMIES);
    ASSERT_EQ(loadArmyIni(), 1);
    EXPECT_EQ(g.bDeployDone, 0);
    EXPECT_EQ(FakeRules::armies.size(), 1u) << "only the neutral city gets its garrison";
    EXPECT_EQ(FakeRules::armies[0].x, g.City[1].nX);
}

// A level-2 neutral city with strong garrisons and production of strength 1 gets four armies.
TEST_F(StartingForces, StrongNeutralGarrisons) {
    optStartMode.set(g.Options, START_BUY_ARMIES);
    optNeutralStrength.set(g.Options, 1);
    CityRec& c = g.City[1];
    c.nLevel = 2;
    // With a single slot in use, the strength of the city's production is that of this one type.
    c.nSlots = 1;
    c.nSlotType[0] = 8; // ORC, strength 1
    ASSERT_EQ(loadArmyIni(), 1);
    EXPECT_EQ(armiesOfCity(1), 4);

    FakeRules::armies.clear();
    // The level goes up, yet the garrison shrinks from four to two because the armies produced are
    // stronger.
    c.nLevel = 3;
    c.nSlotType[0] = 1; // KNIGHT, strength 5
    ASSERT_EQ(loadArmyIni(), 1);
    EXPECT_EQ(armiesOfCity(1), 2);
}

TEST_F(StartingForces, FlagsAndQuests) {
    g.Quest[3].bActive = 1;
    g.nQuestStatus[3] = 2;
    g.nQuestIdle[7] = 9;
    EXPECT_EQ(clearQuests(), 1);
    // The three values are joined by OR, so the result is 0 only if each of them was cleared.
    EXPECT_EQ(g.Quest[3].bActive | g.nQuestStatus[3] | g.nQuestIdle[7], 0);

    // The flags of the sides in play and of the neutral side are bound and loaded; a side out of
    // play keeps its bitmap as it was.
    std::strcpy(g.Side[2].szFlag, "FLAG0");
    g.Side[2].bInGame = 0;
    g.Side[kNeutralSide].bInGame = 0; // the neutral side's flag is bound whatever its in-play mark
    EXPECT_TRUE(bindSideFlags());
    const struct {
        int side;
        const char* name;
        bool loaded;
    } flags[] = {{0, "FLAG0", true}, {1, "FLAG1", true}, {2, "", false}, {kNeutralSide, "FLAGN", true}};
    for (const auto& f : flags) {
        // The flag bitmaps start at 95, one for each side in order.
        const xcBmap* bitmap = gBmapList.xFind(95 + f.side);
        ASSERT_NE(bitmap, nullptr) << f.side;
        EXPECT_STREQ(bitmap->szName, f.name) << f.side;
        EXPECT_EQ(bitmap->xIsLoaded(), f.loaded) << f.side;
    }
}
