/*
 * Picks a spell for a hero by adding up the ratings of its effects, then posts a cast request for
 * the best one within the mana budget. The budget is worked out again for each hero, and the
 * active spells in g.Spell rule out those the hero already has running.
 */
#include "ai/ai_hero_spells.h"

#include <strings.h>

#include <cstring>

#include "rules/ability_worth.h"
#include "rules/hero_levels.h"
#include "rules/message_senders.h"
#include "world/economy.h"
#include "world/file_record_io.h"
#include "world/game_state.h"
#include "world/scenario_file_records.h"
#include "world/spell_files.h"

namespace {

constexpr int kLeastManaForHalf = 6;

bool castAlready(int16_t army, const char* name) {
    for (const SpellRec& s : g.Spell)
        if (s.bActive && s.nCaster == army && strncasecmp(s.szName, name, sizeof s.szName) == 0) return true;
    return false;
}

// The mana a side may spend on spells now; below 0 none.
int32_t manaBudget(int16_t side) {
    // Must run before the side totals are read. A net income of 2 or more is itself the budget; at
    // 0 or 1 it is half the store, so 9 mana gives 4 and 5 mana gives -1.
    computeManaIncome();
    const int32_t net = gSideManaIncome[side] - gSideManaUpkeep[side];
    if (net < 0) return -1;
    if (net >= 2) return net;
    return g.Side[side].nMana < kLeastManaForHalf ? -1 : g.Side[side].nMana / 2;
}

} // namespace

bool aiCastHeroSpell(int16_t army) {
    const HeroRec* hero = heroOfHeroArmy(army);
    if (!optSpells(g.Options) || !hero) return false;
    const auto side = static_cast<int16_t>(armySide(g.Army[army]));
    if (g.Side[side].nController == 0) return false; // the lowest computer level casts none
    bool anySpell = false;
    for (const BonusRec& b : hero->Bonus) anySpell = anySpell || b.nCode == BONUS_SPELL;
    if (!anySpell) return false;
    const int32_t budget = manaBudget(side);
    if (budget < 0) return false;
    int32_t bestRating = 0;
    const char* best = nullptr;
    for (const BonusRec& b : hero->Bonus) {
        if (b.nCode != BONUS_SPELL) continue;
        const FieldText<sizeof b.szName> name(b.szName);
        SpellDefRec spell{};
        if (castAlready(army, name.c_str()) || !readSpellFile(name.c_str(), &spell) || spell.nCost > budget)
            continue;
        int32_t rating = 0;
        for (const BonusRec& effect : spell.Effect) rating += rateAbilityForAi(army, effect, 1);
        // The strict comparison drops spells rated 0 or less and keeps the earlier bonus on a tie.
        if (rating > bestRating) {
            bestRating = rating;
            best = b.szName;
        }
    }
    if (!best) return false;
    // The extra zeroed byte ends the text even when the name fills its whole field.
    char name[sizeof BonusRec{}.szName + 1] = {};
    std::memcpy(name, best, sizeof BonusRec{}.szName);
    SpellDefRec spell{};
    if (!readSpellFile(name, &spell)) return false;
    postCastSpellRequest(army, spell);
    return true;
}

bool aiCastHeroSpells(int16_t side) {
    bool cast = false;
    // The call stands left of the ||, so later heroes still get their turn after one has cast.
    for (int16_t army = 1; army < g.nArmy && army < kMaxArmies; ++army)
        if (heroOfHeroArmy(army) && armySide(g.Army[army]) == unsigned(side))
            cast = aiCastHeroSpell(army) || cast;
    return cast;
}
