/*
 * Decides whether a hero can take a bonus and writes the bonus into the game. canGainAbility only
 * reads, and applyAbilityToHero only changes: it tests neither cost nor the ability caps and takes
 * no points, so a caller bound by those asks first and does the paying. A gain ends up in the
 * army's packed fields, a flag of the hero, one of his bonus slots or, for gold, with his side.
 */
#include "rules/hero_ability_gain.h"

#include <strings.h>

#include <algorithm>

#include "rules/spell_effects.h"
#include "rules/war_armies.h"
#include "world/economy.h"

namespace {

HeroRec* heroOf(int16_t army) {
    return isLiveHero(army) ? &heroOfArmy(g.Army[army]) : nullptr;
}

// An ability not held yet passes. The held value alone is compared, not its sum with the gain:
// under a cap of 5, a held 4 passes and a held 5 does not.
bool belowCap(int16_t army, int16_t code) {
    BonusRec held{};
    return !findHeroAbility(army, static_cast<uint16_t>(code), &held) || held.nValue < int(g.nBonusCap);
}

// Spells all share one code, so the name tells them apart, in any letter case; the compare stops
// at the field's size.
bool knowsSpell(const HeroRec& hero, const BonusRec& spell) {
    for (const BonusRec& b : hero.Bonus)
        if (b.nCode == BONUS_SPELL && strncasecmp(b.szName, spell.szName, sizeof b.szName) == 0) return true;
    return false;
}

// Strength and hits stop where the rules' armies stop (9 and 4), view and moves at their fields'
// maximum; a sum never wraps into the low values.
constexpr long kMostStrength = 9, kMostHits = 4;

// The sum is made as a long before it is cut, so strength 8 plus 3 is 11 and is stored as 9.
template <typename Field>
void addToField(Field field, ArmyRec& a, int16_t value, long most = Field::kMax) {
    field.set(a, std::min(static_cast<long>(field(a)) + value, most));
}

} // namespace

bool canGainAbility(int16_t army, const BonusRec& bonus, int16_t cost) {
    HeroRec* hero = heroOf(army);
    if (!hero || bonus.nCode == BONUS_NONE || hero->nPoints < cost) return false;
    const ArmyRec& a = g.Army[army];
    switch (bonus.nCode) {
    case BONUS_LEADERSHIP:
    case BONUS_CHAOS:
    case BONUS_MORALE:
    case BONUS_FEAR:
    case BONUS_SIEGE:
    case BONUS_FORTIFY:
    case BONUS_ENGINEER:
    case BONUS_ASSASSIN:
    case BONUS_MISSILES:
        return belowCap(army, bonus.nCode);
    case BONUS_MOVE:
        return armyMaxMoves(a) < 50;
    case BONUS_STRENGTH:
        return armyStrength(a) < 9;
    case BONUS_MOVE_BONUS:
        return !heroMoveBonus(*hero);
    case BONUS_GOLD:
    case BONUS_INCOME:
        return true;
    case BONUS_FLIGHT:
        return !heroFlies(*hero);
    case BONUS_HITS:
        return armyHits(a) < 4;
    case BONUS_SPEED:
    case BONUS_INVISIBLE:
        return !findHeroAbility(army, static_cast<uint16_t>(bonus.nCode), nullptr);
    case BONUS_SPELL:
        return optSpells(g.Options) && !knowsSpell(*hero, bonus);
    case BONUS_VIEW:
        return armyViewBonus(a) < 7;
    default:
        return false;
    }
}

void applyAbilityToHero(int16_t army, const BonusRec& bonus) {
    HeroRec* hero = heroOf(army);
    if (!hero) return;
    ArmyRec& a = g.Army[army];
    switch (bonus.nCode) {
    case BONUS_MOVE:
        return addToField(armyMaxMoves, a, bonus.nValue);
    case BONUS_STRENGTH:
        return addToField(armyStrength, a, bonus.nValue, kMostStrength);
    case BONUS_HITS:
        return addToField(armyHits, a, bonus.nValue, kMostHits);
    case BONUS_VIEW:
        return addToField(armyViewBonus, a, bonus.nValue);
    case BONUS_MOVE_BONUS:
        return heroMoveBonus.set(*hero, 1);
    case BONUS_FLIGHT:
        return heroFlies.set(*hero, 1);
    case BONUS_GOLD:
        // Paid to the side at once; the hero keeps no bonus slot for it.
        return msgAddGold(sideOfArmy(a), bonus.nValue);
    case BONUS_SPELL:
        for (BonusRec& b : hero->Bonus)
            if (b.nCode == BONUS_NONE) {
                b = bonus;
                return;
            }
        return;
    default:
        // The first slot that either matches or is empty ends the walk. A held 2 that gains 1
        // becomes 3 in its own slot; with no match and no empty slot, nothing is gained.
        for (BonusRec& b : hero->Bonus) {
            if (b.nCode == bonus.nCode) {
                b.nValue = static_cast<int16_t>(b.nValue + bonus.nValue);
                return;
            }
            if (b.nCode == BONUS_NONE) {
                b = bonus;
                return;
            }
        }
    }
}
