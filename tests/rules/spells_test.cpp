// Casting spells: the instant and lasting effects, the active spells' table and its ending, the
// effect searches the movement and battle rules read, and the host's check of a cast request.
#include <gtest/gtest.h>

#include "rules/active_spells.h"
#include "rules/spell_effects.h"
#include "rules/turn_moves.h"
#include "tests/rules/message_fixture.h"
#include "tests/rules/spell_fixture.h"
#include "tests/rules/war_map_fixture.h"
#include "tests/support/temp_folder.h"
#include "world/economy.h"
#include "world/file_folders.h"
#include "world/item_records.h"

using namespace war_test;
using spell_test::effect;

namespace {

// Casts spells built by this helper and reads the outcome from the game state. Most tests call
// msgCastSpell directly, which applies a cast without the host's check: instant effects change
// armies or the map at once, while lasting ones take an entry in g.Spell. The effect searches,
// flight, invisibility and movement rules then read those entries until the spell is ended.
// CastRequests covers the step before, where the host compares a request with the spell file and
// rewrites it.
CastSpellMsg spell(const char* name, uint16_t cost, std::initializer_list<BonusRec> effects) {
    CastSpellMsg m{};
    std::strncpy(m.szName, name, sizeof m.szName - 1);
    m.nCost = cost;
    std::copy(effects.begin(), effects.end(), m.Effect);
    return m;
}

// Adds up the flags themselves, so it relies on bActive being 0 or 1.
int activeSpells() {
    int n = 0;
    for (const SpellRec& s : g.Spell) n += s.bActive;
    return n;
}

class Spells : public MessageTest {
protected:
    void SetUp() override {
        MessageTest::SetUp();
        buildPlainMap(20, 20);
        prepareWar();
        personSide(0, 0);
        defineArmyType(0, 0, {"Ogre", 4, 2, 10});
        hero = addHero(0, 10, 10, 3, 2, 10);
        // The hero's stack is selected up front, because a cast that changes how he moves must
        // also refresh the selection.
        selectStack(0, hero);
        g.Side[0].nManaMax = 100;
        g.Side[0].nMana = 50;
    }
    // Writes the level straight into the hero record, with no experience gained and no level-up
    // message.
    void level(int field) { heroLevel.set(g.Hero[armyHeroIndex(g.Army[hero])], field); }
    int16_t hero = 0;
};

TEST_F(Spells, ALevelEightCasterSummonsThriceAndKeepsTheScaledLastingEffects) {
    level(8);
    // At level 8 the factor is 3: strength 1 becomes 3 and 2 Ogres become 6. The cost is not
    // scaled, so mana falls from 50 to 43 and the upkeep is 7.
    msgCastSpell(hero, spell("War Call", 7, {effect(BONUS_STRENGTH, 1), effect(BONUS_SUMMON, 2, "Ogre")}));
    // The sum covers the caster's cell and its eight neighbours, so it does not matter on which of
    // them the summoned armies were placed.
    EXPECT_EQ(armiesAt(10, 10, nullptr) + armiesAt(10, 11, nullptr) + armiesAt(11, 10, nullptr) +
                  armiesAt(9, 9, nullptr) + armiesAt(9, 10, nullptr) + armiesAt(10, 9, nullptr) +
                  armiesAt(11, 11, nullptr) + armiesAt(9, 11, nullptr) + armiesAt(11, 9, nullptr),
              7)
        << "the hero and 6 summoned";
    ASSERT_EQ(activeSpells(), 1);
    const SpellRec& s = g.Spell[0];
    EXPECT_EQ(s.nCaster, hero);
    EXPECT_EQ(s.nUpkeep, 7);
    EXPECT_STREQ(s.szName, "War Call");
    EXPECT_EQ(s.Effect[0].nValue, 3);
    EXPECT_EQ(g.Side[0].nMana, 43);
    EXPECT_EQ(armyCaster(g.Army[hero]), 1u);
    EXPECT_EQ(getCasterSpellEffect(hero, BONUS_STRENGTH), 3);
    EXPECT_TRUE(casterHasSpellEffect(hero, BONUS_STRENGTH));
    EXPECT_FALSE(casterHasSpellEffect(hero, BONUS_HITS));

    // Medals are kept unscaled.
    msgCastSpell(hero, spell("Honours", 2, {effect(BONUS_MEDALS, 1), effect(BONUS_MOVE, 4)}));
    // War Call still holds entry 0, so this spell is in entry 1. The value checked is that of its
    // second effect: 4, where a factor of 3 would have made 12.
    EXPECT_EQ(g.Spell[1].Effect[1].nValue, 4);
}

TEST_F(Spells, InstantEffectsLeaveNoActiveSpell) {
    const int16_t ogre = addArmy(0, 0, 10, 10);
    armyPoisoned.set(g.Army[ogre], 1);
    // Read while the army is still poisoned, so the gain of 2 below covers both the cure and the
    // blessing.
    const int strength = int(armyStrength(g.Army[ogre]));
    msgCastSpell(hero, spell("Blessing", 3, {effect(BONUS_BLESS, 1)}));
    EXPECT_EQ(armyBlessed(g.Army[ogre]), 1u);
    EXPECT_EQ(int(armyStrength(g.Army[ogre])), strength + 2) << "blessed and cured of the poison";
    msgCastSpell(hero, spell("Blessing", 3, {effect(BONUS_BLESS, 1)}));
    EXPECT_EQ(int(armyStrength(g.Army[ogre])), strength + 2) << "a blessed army is blessed once";
    EXPECT_EQ(activeSpells(), 0);
    // Both casts are paid for, 50 - 3 - 3 = 44, although the second changed nothing.
    EXPECT_EQ(g.Side[0].nMana, 44);
}

TEST_F(Spells, RevealMapIsASquareClippedAtTheMapEdge) {
    g.Options.byView = 0x10; // hidden map
    // Every cell is cleared first, so a seen bit found afterwards comes from the spell.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) cell(x, y).bySeenBy = 0;
    ArmyRec& a = g.Army[hero];
    a.nX = 1;
    a.nY = 18;
    level(5); // factor 2: size 5 + 5 / 2 = 7, half 3
    msgCastSpell(hero, spell("Far Eye", 2, {effect(BONUS_REVEAL_MAP, 5), effect(BONUS_STRENGTH, 1)}));
    int seen = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            // From (1, 18) with half 3, x runs from -2 to 4 and y from 15 to 21. The map cuts
            // these to 0..4 and 15..19, five cells each way, which tests the left and the bottom
            // edge together.
            const bool inside = x <= 4 && y >= 15;
            EXPECT_EQ((cell(x, y).bySeenBy & 1) != 0, inside) << x << "," << y;
            seen += inside;
        }
    EXPECT_EQ(seen, 5 * 5);
    EXPECT_EQ(g.Spell[0].Effect[1].nValue, 2) << "the reveal's size is not the level factor";
}

TEST_F(Spells, FlightAndInvisibilityLast) {
    EXPECT_EQ(getArmyFlight(hero), 0);
    msgCastSpell(hero, spell("Wings", 4, {effect(BONUS_FLIGHT), effect(BONUS_INVISIBLE)}));
    // 2 stands for flight lent by a spell or a carried item, 1 for the hero's own, as the last
    // check shows, and 0 for none.
    EXPECT_EQ(getArmyFlight(hero), 2);
    EXPECT_EQ(armyInvisible(g.Army[hero]), 1u);
    EXPECT_EQ(gSelection[0].nMoveMode, kMoveModeFlying) << "the stack was reselected";
    msgEndSpell(0);
    EXPECT_EQ(getArmyFlight(hero), 0);
    EXPECT_EQ(armyCaster(g.Army[hero]), 0u);
    heroFlies.set(g.Hero[armyHeroIndex(g.Army[hero])], 1);
    EXPECT_EQ(getArmyFlight(hero), 1);
}

TEST_F(Spells, TheMovementRulesReadTheCastersSpells) {
    const int16_t ogre = addArmy(0, 0, 10, 10);
    // Moves are refreshed before any spell is cast, so the base values are those of a full turn
    // without effects.
    msgRefreshMoves(0);
    const unsigned heroBase = armyMovesLeft(g.Army[hero]), ogreBase = armyMovesLeft(g.Army[ogre]);
    msgCastSpell(
        hero, spell("Haste", 2, {effect(BONUS_SPEED), effect(BONUS_MOVE, 3), effect(BONUS_GROUP_MOVE, 1)}));
    msgCastSpell(hero, spell("Veil", 2, {effect(BONUS_INVISIBLE)}));
    msgRefreshMoves(0);
    // The additions come after the doubling: a move bonus of 3 counts as 3, not 6. The ogre shares
    // the doubling and the group's 1, but not the caster's own 3.
    EXPECT_EQ(armyMovesLeft(g.Army[hero]), heroBase + 10 + 3 + 1) << "doubled, its own and the group's";
    EXPECT_EQ(armyMovesLeft(g.Army[ogre]), ogreBase + 10 + 1) << "doubled and the group's";
    // The mark is cleared by hand, so updateInvisibility has to find it again from the caster's
    // spell. Veil is entry 1, after Haste; once it has ended, the same call must take the mark
    // away.
    armyInvisible.set(g.Army[ogre], 0);
    updateInvisibility();
    EXPECT_EQ(armyInvisible(g.Army[ogre]), 1u);
    msgEndSpell(1);
    updateInvisibility();
    EXPECT_EQ(armyInvisible(g.Army[ogre]), 0u);
}

TEST_F(Spells, TheFortyFirstLastingSpellHasNoEntry) {
    for (int i = 0; i < kMaxSpells; ++i) msgCastSpell(hero, spell("Might", 1, {effect(BONUS_STRENGTH, 1)}));
    ASSERT_EQ(activeSpells(), kMaxSpells);
    const int16_t ogre = addArmy(0, 0, 10, 10);
    // One instant and one lasting effect in a single spell: with the table full the lasting part
    // is dropped and no older spell gives way, but the blessing is still carried out.
    msgCastSpell(hero, spell("Blessed Might", 1, {effect(BONUS_BLESS), effect(BONUS_HITS, 1)}));
    EXPECT_EQ(activeSpells(), kMaxSpells);
    EXPECT_EQ(armyBlessed(g.Army[ogre]), 1u) << "its instant effect still happens";
}

TEST_F(Spells, AShortfallEndsTheSidesSpellsInTableOrder) {
    const int16_t other = addHero(1, 2, 2, 3, 2, 10, "Morr");
    // Cast first to take entry 0. Its upkeep of 9 would cover the shortfall alone if sides were
    // not told apart.
    msgCastSpell(other, spell("Foreign", 9, {effect(BONUS_HITS, 1)}));
    for (uint16_t upkeep : {3, 4, 6}) msgCastSpell(hero, spell("Upkeep", upkeep, {effect(BONUS_HITS, 1)}));
    // The hero's upkeeps are 3, 4 and 6. Ending the 3 leaves 2 of the 5 to find, ending the 4
    // covers that, and the search stops before the 6.
    msgEndSideSpells(0, 5);
    EXPECT_TRUE(g.Spell[0].bActive) << "another side's spell";
    EXPECT_FALSE(g.Spell[1].bActive);
    EXPECT_FALSE(g.Spell[2].bActive);
    EXPECT_TRUE(g.Spell[3].bActive);

    endSpellsOfArmy(hero);
    EXPECT_EQ(activeSpells(), 1);
}

TEST_F(Spells, GroupEffectsReachTheSidesArmiesOnTheCasterCell) {
    const int16_t ogre = addArmy(0, 0, 10, 10);
    const int16_t ally = addArmy(1, 0, 10, 10);
    // The ally stands on the caster's cell, so being allied and in the right place is still not
    // enough: group effects go by side.
    g.Diplomacy[0].nState[1] = g.Diplomacy[1].nState[0] = DIPLO_ALLIED;
    const int16_t far = addArmy(0, 0, 3, 3);
    msgCastSpell(hero, spell("Shield Wall", 2, {effect(BONUS_GROUP_HITS, 1), effect(BONUS_STRENGTH, 2)}));
    EXPECT_EQ(getBestSpellEffect(ogre, 10, 10, BONUS_GROUP_HITS), 1);
    EXPECT_EQ(getBestSpellEffect(ally, 10, 10, BONUS_GROUP_HITS), 0) << "an ally's army";
    EXPECT_EQ(getBestSpellEffect(far, 3, 3, BONUS_GROUP_HITS), 0);
    EXPECT_EQ(getBestSpellEffect(ogre, 10, 10, BONUS_STRENGTH), 0) << "the caster's own effect";
    EXPECT_EQ(getBestSpellEffect(hero, 10, 10, BONUS_STRENGTH), 2);

    // The count has to take in both records. The item lying on the map has the greater strength,
    // 5, so a result of 1 shows that only the carried ring was read.
    g.nItem = 2;
    ItemRec& ring = g.Item[0];
    itemState.set(ring, ITEM_CARRIED);
    // An item's holder is a hero index, not an army index.
    ring.nHolder = static_cast<int16_t>(armyHeroIndex(g.Army[hero]));
    ring.Bonus[0] = effect(BONUS_STRENGTH, 1);
    ring.Bonus[1] = effect(BONUS_GROUP_VIEW, 2);
    ItemRec& lying = g.Item[1];
    itemState.set(lying, ITEM_ON_MAP);
    lying.Bonus[0] = effect(BONUS_STRENGTH, 5);
    EXPECT_EQ(getBestItemEffect(hero, 10, 10, BONUS_STRENGTH), 1);
    EXPECT_EQ(getBestItemEffect(ogre, 10, 10, BONUS_STRENGTH), 0);
    EXPECT_EQ(getBestItemEffect(ogre, 10, 10, BONUS_GROUP_VIEW), 2);
    EXPECT_EQ(getBestItemEffect(ally, 10, 10, BONUS_GROUP_VIEW), 0);
    ring.Bonus[0] = effect(BONUS_FLIGHT);
    EXPECT_EQ(getArmyFlight(hero), 2) << "a carried item of flight";
}

// The base SetUp must run first, since it creates the hero who is taught the spell. He knows it by
// its file, BOLT, while a request carries the name written in that file, so the host has to read
// the file to match the two.
class CastRequests : public Spells {
protected:
    void SetUp() override {
        Spells::SetUp();
        installFileFolders();
        g.Options.byRules = 0x80;
        spell_test::writeSpell("BOLT", "Thunder Bolt", 6, {effect(BONUS_STRENGTH, 2)});
        spell_test::teach(hero, "BOLT");
    }
    // As a member it exists before SetUp writes the spell file, and it lasts until the test is
    // over.
    TempGameFolder folder;
};

// acceptCastSpellRequest returns null to accept and a reason to refuse. On acceptance it rewrites
// the payload in place, which is why the result is read back from the same MsgIn.
TEST_F(CastRequests, TheHostRebuildsAKnownSpellAtItsCost) {
    struct Case {
        const char* what;
        CastSpellMsg asked;
        int16_t mana;
        const char* why;
    } cases[] = {
        {"unknown", spell("Inferno", 6, {effect(BONUS_STRENGTH, 15)}), 50, "does not know"},
        {"cost 0", spell("Thunder Bolt", 0, {effect(BONUS_STRENGTH, 2)}), 50, "another cost"},
        {"too little mana", spell("Thunder Bolt", 6, {effect(BONUS_STRENGTH, 2)}), 5, "without the mana"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.asked.nCaster = static_cast<uint16_t>(hero);
        g.Side[0].nMana = c.mana;
        MsgIn in{MSG_CAST_SPELL_REQUEST, 0, sizeof c.asked, {}};
        std::memcpy(in.abPayload, &c.asked, sizeof c.asked);
        const char* why = acceptCastSpellRequest(in);
        // Stops here on null, because the next line builds a std::string from the pointer.
        ASSERT_NE(why, nullptr);
        EXPECT_NE(std::string(why).find(c.why), std::string::npos) << why;
    }
    // The last case left 5 mana, too little for a cost of 6.
    g.Side[0].nMana = 50;
    CastSpellMsg asked =
        spell("thunder bolt", 6, {effect(BONUS_STRENGTH, 15), effect(BONUS_SUMMON, 9, "Ogre")});
    asked.nCaster = static_cast<uint16_t>(hero);
    MsgIn in{MSG_CAST_SPELL_REQUEST, 0, sizeof asked, {}};
    std::memcpy(in.abPayload, &asked, sizeof asked);
    EXPECT_EQ(acceptCastSpellRequest(in), nullptr);
    const CastSpellMsg rebuilt = in.as<CastSpellMsg>();
    EXPECT_STREQ(rebuilt.szName, "Thunder Bolt");
    EXPECT_EQ(rebuilt.Effect[0].nValue, 2);
    EXPECT_EQ(rebuilt.Effect[1].nCode, BONUS_NONE);
}

} // namespace
