// Gaining abilities: the caps of each code, the army fields that stop at their maximum, the entries
// a new ability fills, and the worth the computer player puts on one.
#include <gtest/gtest.h>

#include "rules/ability_help.h"
#include "rules/ability_texts.h"
#include "rules/ability_worth.h"
#include "rules/hero_ability_gain.h"
#include "tests/rules/message_fixture.h"
#include "tests/rules/spell_fixture.h"
#include "tests/rules/war_map_fixture.h"
#include "tests/support/temp_folder.h"
#include "world/file_folders.h"

using namespace war_test;
using spell_test::effect;

namespace {

// A war on a plain map with one hero of side 0. The tests reach the hero's two records through
// army() and heroRec(), since some abilities land in the army's packed fields and others in the
// hero's.
class Abilities : public MessageTest {
protected:
    void SetUp() override {
        MessageTest::SetUp();
        buildPlainMap(12, 12);
        prepareWar();
        hero = addHero(0, 4, 4, 3, 2, 10);
        // Three points are exactly the cost the cap cases pay, so no refusal there can come from
        // the price.
        heroRec().nPoints = 3;
    }
    // Looked up through the army on each call, so it follows whatever hero index the army record
    // holds at that moment.
    HeroRec& heroRec() { return g.Hero[armyHeroIndex(g.Army[hero])]; }
    ArmyRec& army() { return g.Army[hero]; }
    int16_t hero = 0;
};

// The sums are chosen to overflow the packed fields. Hits 3 + 5 = 8 would be 0 in three bits, and
// strength 8 + 9 = 17 would be 1 in four, so the value has to be limited before it is stored.
TEST_F(Abilities, ArmyFieldsStopAtTheirMaximum) {
    armyViewBonus.set(army(), 6);
    applyAbilityToHero(hero, effect(BONUS_VIEW, 2));
    EXPECT_EQ(armyViewBonus(army()), 7u);
    armyHits.set(army(), 3);
    applyAbilityToHero(hero, effect(BONUS_HITS, 5));
    EXPECT_EQ(armyHits(army()), 4u) << "not a wrap to 0";
    armyStrength.set(army(), 8);
    applyAbilityToHero(hero, effect(BONUS_STRENGTH, 9));
    EXPECT_EQ(armyStrength(army()), 9u) << "not a wrap to 1";
    // Applying stops only at 127, here from 140, although canGainAbility already refuses a move
    // ability at 50. The two limits are separate.
    armyMaxMoves.set(army(), 120);
    applyAbilityToHero(hero, effect(BONUS_MOVE, 20));
    EXPECT_EQ(armyMaxMoves(army()), 127u);
    // The fields' other bits are untouched.
    EXPECT_EQ(armySlot(army()), unsigned(kHeroSlot));
    EXPECT_EQ(armySide(army()), 0u);

    // Flight and the move bonus are flags in the hero record and need no value.
    applyAbilityToHero(hero, effect(BONUS_FLIGHT));
    applyAbilityToHero(hero, effect(BONUS_MOVE_BONUS));
    EXPECT_TRUE(heroFlies(heroRec()) && heroMoveBonus(heroRec()));
    // Gold goes to the treasury of the hero's side, not to the hero.
    g.Side[0].nGold = 100;
    applyAbilityToHero(hero, effect(BONUS_GOLD, 50));
    EXPECT_EQ(g.Side[0].nGold, 150);
}

// The entries are searched from the front, and the first that is free or already holds the code
// takes the value. Leadership 1 therefore lands in entry 0 although entry 1 holds 2, and the next
// 3 make entry 0 a 4.
TEST_F(Abilities, EntriesGrowOrFillTheFirstFree) {
    HeroRec& h = heroRec();
    h.Bonus[1] = effect(BONUS_LEADERSHIP, 2);
    applyAbilityToHero(hero, effect(BONUS_LEADERSHIP, 1));
    EXPECT_EQ(h.Bonus[0].nCode, BONUS_LEADERSHIP) << "a free entry before the held one takes a second entry";
    EXPECT_EQ(h.Bonus[1].nValue, 2);
    applyAbilityToHero(hero, effect(BONUS_LEADERSHIP, 3));
    EXPECT_EQ(h.Bonus[0].nValue, 4);
    // Entries 0 and 1 hold leadership, so this leaves none free. A code not yet held is then
    // dropped without displacing anything.
    for (int i = 2; i < kHeroBonuses; ++i) h.Bonus[i] = effect(BONUS_POISON, 1);
    applyAbilityToHero(hero, effect(BONUS_CHAOS, 1));
    applyAbilityToHero(hero, effect(BONUS_SPELL, 0, "BOLT"));
    for (const BonusRec& b : h.Bonus) EXPECT_NE(b.nCode, BONUS_CHAOS);
    for (const BonusRec& b : h.Bonus) EXPECT_NE(b.nCode, BONUS_SPELL);
    // The first poison entry is number 2, which grows from 1 to 3.
    applyAbilityToHero(hero, effect(BONUS_POISON, 2));
    EXPECT_EQ(h.Bonus[2].nValue, 3) << "a held code still grows with every entry used";
}

TEST_F(Abilities, EachCodeHasItsCap) {
    g.Options.byRules = 0x80; // spells on
    struct Case {
        const char* what;
        BonusRec bonus;
        // A plain function pointer, so the lambdas capture nothing and reach the options through
        // the global g.
        void (*prepare)(ArmyRec&, HeroRec&);
        bool may;
    };
    // Most limits come as a pair, the last value that still allows a gain and the first that does
    // not. The test is on what is held already: leadership 4 may still grow, 5 may not. Speed is
    // put in entry 3 to show that entries past the first are searched too, and the last four codes
    // are refused even to a hero who holds nothing.
    const Case cases[] = {
        {"nothing", effect(BONUS_NONE), [](ArmyRec&, HeroRec&) {}, false},
        {"leadership below the cap", effect(BONUS_LEADERSHIP, 1),
         [](ArmyRec&, HeroRec& h) { h.Bonus[0] = effect(BONUS_LEADERSHIP, 4); }, true},
        {"leadership at the cap", effect(BONUS_LEADERSHIP, 1),
         [](ArmyRec&, HeroRec& h) { h.Bonus[0] = effect(BONUS_LEADERSHIP, 5); }, false},
        {"missiles at the cap", effect(BONUS_MISSILES, 1),
         [](ArmyRec&, HeroRec& h) { h.Bonus[0] = effect(BONUS_MISSILES, 5); }, false},
        {"move 49", effect(BONUS_MOVE, 1), [](ArmyRec& a, HeroRec&) { armyMaxMoves.set(a, 49); }, true},
        {"move 50", effect(BONUS_MOVE, 1), [](ArmyRec& a, HeroRec&) { armyMaxMoves.set(a, 50); }, false},
        {"strength 8", effect(BONUS_STRENGTH, 1), [](ArmyRec& a, HeroRec&) { armyStrength.set(a, 8); }, true},
        {"strength 9", effect(BONUS_STRENGTH, 1), [](ArmyRec& a, HeroRec&) { armyStrength.set(a, 9); },
         false},
        {"hits 3", effect(BONUS_HITS, 1), [](ArmyRec& a, HeroRec&) { armyHits.set(a, 3); }, true},
        {"hits 4", effect(BONUS_HITS, 1), [](ArmyRec& a, HeroRec&) { armyHits.set(a, 4); }, false},
        {"view 6", effect(BONUS_VIEW, 1), [](ArmyRec& a, HeroRec&) { armyViewBonus.set(a, 6); }, true},
        {"view 7", effect(BONUS_VIEW, 1), [](ArmyRec& a, HeroRec&) { armyViewBonus.set(a, 7); }, false},
        {"move bonus held", effect(BONUS_MOVE_BONUS), [](ArmyRec&, HeroRec& h) { heroMoveBonus.set(h, 1); },
         false},
        {"flight held", effect(BONUS_FLIGHT), [](ArmyRec&, HeroRec& h) { heroFlies.set(h, 1); }, false},
        {"flight", effect(BONUS_FLIGHT), [](ArmyRec&, HeroRec&) {}, true},
        {"gold", effect(BONUS_GOLD, 900), [](ArmyRec&, HeroRec&) {}, true},
        {"income", effect(BONUS_INCOME, 9), [](ArmyRec&, HeroRec&) {}, true},
        {"speed held", effect(BONUS_SPEED), [](ArmyRec&, HeroRec& h) { h.Bonus[3] = effect(BONUS_SPEED); },
         false},
        {"invisible", effect(BONUS_INVISIBLE), [](ArmyRec&, HeroRec&) {}, true},
        {"a new spell", effect(BONUS_SPELL, 0, "BOLT"),
         [](ArmyRec&, HeroRec& h) { h.Bonus[0] = effect(BONUS_SPELL, 0, "FIRE"); }, true},
        {"a known spell in other case", effect(BONUS_SPELL, 0, "bolt"),
         [](ArmyRec&, HeroRec& h) { h.Bonus[0] = effect(BONUS_SPELL, 0, "BOLT"); }, false},
        {"a spell with spells off", effect(BONUS_SPELL, 0, "BOLT"),
         [](ArmyRec&, HeroRec&) { g.Options.byRules = 0; }, false},
        {"group hits", effect(BONUS_GROUP_HITS, 1), [](ArmyRec&, HeroRec&) {}, false},
        {"summon", effect(BONUS_SUMMON, 1, "OGRE"), [](ArmyRec&, HeroRec&) {}, false},
        {"reveal map", effect(BONUS_REVEAL_MAP, 3), [](ArmyRec&, HeroRec&) {}, false},
        {"medals", effect(BONUS_MEDALS, 1), [](ArmyRec&, HeroRec&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both records are put back after each case, and the spell option is set anew, because one
        // case turns it off. Without that, a cap reached in one case would refuse the next.
        const ArmyRec saved = army();
        const HeroRec savedHero = heroRec();
        g.Options.byRules = 0x80;
        c.prepare(army(), heroRec());
        EXPECT_EQ(canGainAbility(hero, c.bonus, 3), c.may);
        army() = saved;
        heroRec() = savedHero;
    }
    EXPECT_TRUE(canGainAbility(hero, effect(BONUS_GOLD, 1), 3)) << "the cost may equal the points";
    EXPECT_FALSE(canGainAbility(hero, effect(BONUS_GOLD, 1), 4));
    // The cost of 0 rules out the price as the reason for the refusal.
    EXPECT_FALSE(canGainAbility(addArmy(0, 0, 4, 4), effect(BONUS_GOLD, 1), 0)) << "no hero";
}

// The order of steps matters: worth times roll over 100, cut to 16 bits, then divided by the cost,
// each division toward zero. The last row proves it, since 40000 halved before the cut would give
// 20000 and not -12768.
TEST_F(Abilities, WorthTruncatesIn32ThenIn16Bits) {
    struct Case {
        int32_t worth, roll;
        int16_t cost, result;
    } cases[] = {
        {25, 81, 1, 20},         // 2025 / 100
        {25, 120, 7, 4},         // 30 / 7
        {-21, 100, 2, -10},      // toward zero
        {66000, 100, 1, 464},    // 66000 kept to 16 bits
        {40000, 100, 2, -12768}, // 40000 is -25536 in 16 bits, then halved
    };
    for (const Case& c : cases) EXPECT_EQ(scaleAbilityWorth(c.worth, c.roll, c.cost), c.result) << c.worth;

    // The third argument is the cost, which the scaling divides by. With a cost of 0 the rating
    // must still come out as 1000.
    EXPECT_EQ(rateAbilityForAi(hero, effect(BONUS_LEADERSHIP, 1), 0), 1000);
    // Rating rolls a die of its own. The same roll is made here first and the seed put back, so
    // that rateAbilityForAi draws the same number. With a roll of 100, for example, the worth of
    // 50 over a cost of 3 gives 16.
    const uint32_t seed = xGetRandomSeed();
    const int16_t roll = xRollDice(1, 40, 80);
    xSetRandomSeed(seed);
    // Hits 2 is worth value x 25.
    EXPECT_EQ(rateAbilityForAi(hero, effect(BONUS_HITS, 2), 3), scaleAbilityWorth(50, roll, 3));
}

TEST_F(Abilities, HelpTellsTheCodeOrTheSpellWithTheMana) {
    char title[kAbilityHelpTitle] = "kept", text[kAbilityHelpText] = "kept";
    describeAbility(effect(BONUS_PORT), title, sizeof title, text, sizeof text);
    EXPECT_STREQ(title, "kept") << "codes without help leave the texts";
    describeAbility(effect(BONUS_ASSASSIN, 1), title, sizeof title, text, sizeof text);
    EXPECT_STREQ(title, "Assassin");
    EXPECT_NE(std::string(text).find("10% chance of of killing"), std::string::npos);

    // The spell's title and cost are read from its file, so the folder and the file lookup must be
    // in place before the spell is written and described.
    TempGameFolder folder;
    installFileFolders();
    spell_test::writeSpell("BOLT", "Thunder Bolt", 7, {effect(BONUS_STRENGTH, 1)});
    // The mana sentence speaks of the current side: 12 held, and the income of 3 from nManaTotal.
    g.nCurSide = 0;
    g.Side[0].nMana = 12;
    g.Side[0].nManaTotal = 3;
    describeAbility(effect(BONUS_SPELL, 0, "BOLT"), title, sizeof title, text, sizeof text);
    EXPECT_STREQ(title, "Thunder Bolt");
    EXPECT_STREQ(
        text,
        "A spell of the tests.  ( Cost: 7 mana )  You have 12 mana, an income of 3, and an upkeep of 0");
    char words[kAbilityText];
    formatAbility(effect(BONUS_SPELL, 0, "BOLT"), false, words);
    EXPECT_STREQ(words, "'Thunder Bolt'");
    // No ability clears the title, unlike a code without help, which leaves the old one standing.
    describeAbility(effect(BONUS_NONE), title, sizeof title, text, sizeof text);
    EXPECT_STREQ(title, "");
}

} // namespace
