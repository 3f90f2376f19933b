// Medals after a battle won against a strong defence, and blessings.

#include <gtest/gtest.h>

#include "rules/army_advancement.h"
#include "tests/rules/economy_fixture.h"

using namespace econ_test;

namespace {

// Adds a seed search to the economy fixture, so a test can start the dice at a point where the
// chance roll succeeds and blame any refusal on the rules alone.
class Advancement : public EconomyTest {
protected:
    // The first seed from `from` whose first roll advances.
    uint32_t advancingSeed(uint32_t from = 1) {
        // The loop has no upper bound and ends at the first fitting seed. The test roll has
        // already been drawn from the generator by then, so the caller must seed again with the
        // returned value before the call it wants to check.
        for (uint32_t s = from;; ++s) {
            xSetRandomSeed(s);
            // A result of 1 to 11 counts as advancing; 12 is already too high.
            if (xRollDice(1, 100, 0) < 12) return s;
        }
    }
};

TEST_F(Advancement, OnlyAWonBattleAgainstThreeDefendersAdvancesAStandardArmy) {
    const int16_t hero = placeArmy(0, kHeroSlot, 3, 3);
    // Slot 9 gives an army that, like the hero, must not win a medal, although it fought and
    // lived.
    const int16_t ally = placeArmy(0, 9, 3, 3);
    const int16_t spear = placeArmy(0, 0, 3, 3);
    const int16_t knight = placeArmy(0, 1, 3, 3);
    const uint16_t all[] = {uint16_t(hero), uint16_t(ally), uint16_t(spear), uint16_t(knight)};
    const uint16_t noStandard[] = {uint16_t(hero), uint16_t(ally)};
    // One seed serves all cases, so a case that expects no advance fails by its result, its
    // defenders or its stack and not by an unlucky roll.
    const uint32_t seed = advancingSeed();

    struct Case {
        const char* name;
        int16_t result, defenders;
        const uint16_t* living;
        int16_t count;
        int16_t player;
        bool advances, medal;
    } const cases[] = {
        {"won against 3", 1, 3, all, 4, 0, true, true},
        {"won against 2", 1, 2, all, 4, 0, false, false},
        {"lost", 2, 5, all, 4, 0, false, false},
        // The guest rolls as the host does, so the dice stay alike; the host's post gives the medal.
        {"not the host", 1, 3, all, 4, 1, true, false},
        {"heroes and allies only", 1, 3, noStandard, 2, 0, false, false},
    };
    for (const Case& c : cases) {
        // Each case runs the check twice and either run may give a medal, so both candidates start
        // from zero before each run.
        for (int16_t a : {spear, knight}) armyMedals.set(g.Army[a], 0);
        gNet.nLocalPlayer = 0;
        xSetRandomSeed(seed);
        checkArmyAdvance(c.result, c.defenders, c.living, c.count);
        // The next roll after the host's run shows how many dice that run used. The second run
        // starts from the same seed and must leave the same next roll, or the machines of a
        // network game would drift apart.
        const int16_t hostsNextRoll = xRollDice(1, 1000, 0);
        for (int16_t a : {spear, knight}) armyMedals.set(g.Army[a], 0);
        gNet.nLocalPlayer = c.player;
        xSetRandomSeed(seed);
        EXPECT_EQ(checkArmyAdvance(c.result, c.defenders, c.living, c.count), c.advances) << c.name;
        EXPECT_EQ(xRollDice(1, 1000, 0), hostsNextRoll) << c.name << ": the dice as on the host";
        gNet.nLocalPlayer = 0;
        // Which of the two standard armies is chosen is left open: the sum is 1 whether the spear
        // or the knight gets the medal.
        const unsigned medals = armyMedals(g.Army[spear]) + armyMedals(g.Army[knight]);
        EXPECT_EQ(medals, c.medal ? 1u : 0u) << c.name;
        EXPECT_EQ(armyMedals(g.Army[hero]) + armyMedals(g.Army[ally]), 0u) << c.name;
    }
}

TEST_F(Advancement, AMedalIsGivenOnceAndAnnouncedToThePersonAtTurn) {
    const int16_t spear = placeArmy(0, 0, 3, 3);
    msgArmyAdvanced(spear);
    EXPECT_EQ(armyMedals(g.Army[spear]), 1u);
    EXPECT_EQ(g.bAdvanceNotice[0], 1);
    EXPECT_EQ(g.nAdvancedArmy[0], spear);
    // An army that already has 2 medals keeps 2 when the message comes again; a plain increment
    // would give 3.
    armyMedals.set(g.Army[spear], 2);
    msgArmyAdvanced(spear);
    EXPECT_EQ(armyMedals(g.Army[spear]), 2u);

    // Reading the notice uses it up: the call hands the army over in gAdvanceArmy and clears the
    // flag, so the second call finds nothing to tell.
    EXPECT_TRUE(checkArmyAdvancedNotice());
    EXPECT_EQ(gAdvanceArmy, spear);
    EXPECT_EQ(g.bAdvanceNotice[0], 0);
    EXPECT_FALSE(checkArmyAdvancedNotice());
    // A person of another machine of a network game is told there, not here.
    g.bAdvanceNotice[0] = 1;
    g.Side[0].nPlayer = 1;
    EXPECT_FALSE(checkArmyAdvancedNotice());
    g.Side[0].nPlayer = 0;
    // The flag was raised by hand for the refused check, so it is lowered by hand before the next
    // part.
    g.bAdvanceNotice[0] = 0;

    // Noted on every machine alike, whichever side plays now: a person's side is told at its turn,
    // a computer's side never.
    g.Side[1].nController = kControllerPerson;
    // Side 2 is at turn, so the notice for side 1 has to be stored without being shown.
    g.nCurSide = 2;
    const int16_t theirs = placeArmy(1, 0, 5, 5);
    msgArmyAdvanced(theirs);
    EXPECT_EQ(armyMedals(g.Army[theirs]), 1u);
    EXPECT_EQ(g.bAdvanceNotice[1], 1);
    EXPECT_EQ(g.nAdvancedArmy[1], theirs);
    EXPECT_FALSE(checkArmyAdvancedNotice()) << "not at its turn";
    g.nCurSide = 1;
    EXPECT_TRUE(checkArmyAdvancedNotice());
    g.Side[1].nController = 0;
    const int16_t computers = placeArmy(1, 1, 5, 5);
    msgArmyAdvanced(computers);
    EXPECT_EQ(g.bAdvanceNotice[1], 0);
    g.nCurSide = 0;
    // These two calls are made with numbers that belong to none of the armies placed here, and the
    // test has to get past them; the one check that follows is on the cleared slot.
    msgArmyAdvanced(0);
    msgArmyAdvanced(1000);
    clearArmyAdvancedNotices();
    EXPECT_EQ(g.nAdvancedArmy[0], 0);
}

TEST_F(EconomyTest, BlessingCuresAndClamps) {
    const int16_t a = placeArmy(0, 0, 3, 3);
    armyStrength.set(g.Army[a], 8);
    armyHits.set(g.Army[a], 4);
    armyPoisoned.set(g.Army[a], 1);
    armyDiseased.set(g.Army[a], 1);
    blessArmy(a);
    EXPECT_EQ(armyStrength(g.Army[a]), 9u);
    EXPECT_EQ(armyHits(g.Army[a]), 4u);
    EXPECT_FALSE(armyPoisoned(g.Army[a]));
    EXPECT_FALSE(armyDiseased(g.Army[a]));
    EXPECT_TRUE(armyBlessed(g.Army[a]));
    // The second blessing falls on an army that is already blessed and still adds one to each
    // value, 2 to 3 and 1 to 2. So the hits that stayed at 4 above were held by the upper limit.
    armyStrength.set(g.Army[a], 2);
    armyHits.set(g.Army[a], 1);
    armyDiseased.set(g.Army[a], 1);
    blessArmy(a);
    EXPECT_EQ(armyStrength(g.Army[a]), 3u);
    EXPECT_EQ(armyHits(g.Army[a]), 2u);
}

} // namespace
