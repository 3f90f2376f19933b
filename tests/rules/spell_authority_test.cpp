// Casting from a forged peer over the loopback transport: the forger (player 1, side 1) may cast only
// a spell his hero knows, at its own cost, with the mana for it; the block the host applies is its own.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/debug_log.h"
#include "rules/state_hash.h"
#include "tests/rules/loopback_fixture.h"
#include "tests/rules/spell_fixture.h"
#include "tests/rules/war_map_fixture.h"
#include "tests/support/temp_folder.h"
#include "world/file_folders.h"

using namespace war_test;
using spell_test::effect;

namespace {

// Plays a two-sided game over the loopback transport and sends the host messages that player 1
// forges. BOLT.SPL in the temporary folder is the host's source for the spell, and both heroes
// know it, so a refusal can come down to who casts, what he names or what he offers to pay. The
// test first sends messages that must be refused, each with a text its refusal must give, and then
// one acceptable request whose result is read from the game state.
class SpellAuthority : public LoopbackGame {
protected:
    void SetUp() override {
        LoopbackGame::SetUp();
        installFileFolders();
        plainLandMap(16);
        resetPathCaches();
        installWarRuleServices();
        g.Options.byRules = 0x80;
        defineArmyType(1, 0, {"Ogre", 4, 2, 10});
        hostHero = addHero(0, 3, 3, 3, 3, 10, "Avel");
        forgerHero = addHero(1, 10, 10, 3, 3, 10, "Morr");
        spell_test::writeSpell("BOLT", "Thunder Bolt", 6, {effect(BONUS_STRENGTH, 2)});
        spell_test::teach(forgerHero, "BOLT");
        spell_test::teach(hostHero, "BOLT");
        for (int s = 0; s < 2; ++s) g.Side[s].nMana = g.Side[s].nManaMax = 20;
        // The forger's side is the current one, so being out of turn is no reason for the refusals
        // expected below.
        g.nCurSide = 1;
    }
    static std::vector<uint8_t> cast(int16_t army, const char* name, uint16_t cost,
                                     std::initializer_list<BonusRec> effects) {
        // Zeroing the whole message ends the name, as the copy stops one byte short of the field,
        // and leaves the effects not given at zero. The list must fit in the Effect array.
        CastSpellMsg m{};
        m.nCaster = static_cast<uint16_t>(army);
        std::strncpy(m.szName, name, sizeof m.szName - 1);
        m.nCost = cost;
        std::copy(effects.begin(), effects.end(), m.Effect);
        std::vector<uint8_t> b(sizeof m);
        std::memcpy(b.data(), &m, sizeof m);
        return b;
    }
    TempGameFolder folder;
    int16_t hostHero = 0, forgerHero = 0;
};

TEST_F(SpellAuthority, AForgerCastsOnlyWhatHisHeroKnowsAtItsCost) {
    const auto summon = effect(BONUS_SUMMON, 9, "Ogre");
    // The host's spell is put into entry 3 by hand. Entry 0 stays free for the one cast that is
    // accepted.
    g.Spell[3].bActive = 1;
    g.Spell[3].nCaster = hostHero;
    const std::vector<uint8_t> slot3{3, 0};
    expectRefused({
        {"the end of the host's spell", MSG_END_SPELL, slot3, "did not cast"},
        {"a spell his hero does not know", MSG_CAST_SPELL_REQUEST,
         cast(forgerHero, "Inferno", 6, {effect(BONUS_STRENGTH, 15)}), "does not know"},
        {"a known spell at cost 0", MSG_CAST_SPELL_REQUEST, cast(forgerHero, "Thunder Bolt", 0, {summon}),
         "another cost"},
        {"with the host's hero", MSG_CAST_SPELL_REQUEST, cast(hostHero, "Thunder Bolt", 6, {}), "refused"},
        {"the cast itself, as if from the host", MSG_CAST_SPELL,
         cast(forgerHero, "Thunder Bolt", 0, {summon}), "refused"},
    });

    // A known spell at its cost is cast as the host's file has it, whatever effects came along.
    xcDebugCapture log;
    forge(MSG_CAST_SPELL_REQUEST,
          cast(forgerHero, "Thunder Bolt", 6, {summon, effect(BONUS_REVEAL_MAP, 99)}));
    // The message has to cross the transport first, so the test waits for the entry to become
    // active before it looks at anything else.
    ASSERT_TRUE(until([] { return g.Spell[0].bActive == 1; })) << log.xText();
    // 20 - 6 = 14, so just the accepted cast was paid for.
    EXPECT_EQ(g.Side[1].nMana, 14);
    EXPECT_EQ(g.Spell[0].Effect[0].nCode, BONUS_STRENGTH);
    EXPECT_EQ(g.Spell[0].Effect[1].nCode, BONUS_NONE);
    EXPECT_EQ(armiesAt(10, 10, nullptr), 1) << "nothing summoned";
    EXPECT_EQ(g.Spell[3].bActive, 1) << "the host's spell is in force";
}

} // namespace
