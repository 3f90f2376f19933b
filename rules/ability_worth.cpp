/*
 * Prices an ability in two steps: a base worth picked by the bonus code from the army's present
 * state and the game options, then a dice percentage and a division by the cost. The value the
 * hero already holds is looked up first for every code, and depending on the code it lowers the
 * worth, raises it or has no part in it.
 */
#include "rules/ability_worth.h"

#include "engine/dice.h"
#include "rules/spell_effects.h"
#include "rules/war_armies.h"
#include "world/economy.h"

namespace {

// 0 when the search finds no such ability, which baseWorth reads as not held.
int32_t heldValue(int16_t army, int16_t code) {
    BonusRec held{};
    return findHeroAbility(army, static_cast<uint16_t>(code), &held) ? held.nValue : 0;
}

int32_t baseWorth(int16_t army, const BonusRec& bonus) {
    const ArmyRec& a = g.Army[army];
    const int32_t value = bonus.nValue, held = heldValue(army, bonus.nCode);
    switch (bonus.nCode) {
    case BONUS_LEADERSHIP:
        return (value * 11 - held) * 2;
    case BONUS_CHAOS:
        // A first level is priced apart from an upgrade: value 2 is worth 70 with nothing held,
        // but (20 - 1) * 2 = 38 when 1 is held.
        return held == 0 ? value * 35 : (value * 10 - held) * 2;
    case BONUS_MORALE:
        return value * 21 - held * 2;
    case BONUS_FEAR:
        return held == 0 ? value * 30 : (value * 10 - held) * 2;
    case BONUS_SIEGE:
        return value * 12;
    case BONUS_FORTIFY:
        return value * 11;
    case BONUS_MOVE: {
        const unsigned m = armyMaxMoves(a);
        return value * (m < 15 ? 4 : (m < 19 ? 3 : 2));
    }
    case BONUS_STRENGTH: {
        const unsigned s = armyStrength(a);
        return value * (s < 5 ? 12 : (s < 7 ? 10 : 7));
    }
    case BONUS_MOVE_BONUS:
        return 10;
    case BONUS_INCOME:
        // The count must run before gSideCities is read. The division comes last and drops the
        // remainder: value 3 with 5 cities gives 15 / 4 = 3.
        countCitiesPerSide();
        return value * gSideCities[sideOfArmy(a)] / 4;
    case BONUS_ENGINEER:
        return value * 5;
    case BONUS_FLIGHT:
        return getArmyFlight(army) != 0 ? 1 : 25;
    case BONUS_HITS: {
        const unsigned h = armyHits(a);
        return value * (h == 1 ? 30 : (h == 2 ? 25 : (h == 3 ? 20 : 10)));
    }
    case BONUS_SPEED:
        return 30;
    case BONUS_INVISIBLE:
        return 10;
    case BONUS_SPELL: {
        // The product of two rolls runs from 1 to 64 and leans to the low end; 6 and 7 give 42.
        const int32_t first = xRollDice(1, 8, 0);
        return first * xRollDice(1, 8, 0);
    }
    case BONUS_VIEW:
        return value + (optHiddenMap(g.Options) ? 1 : 0) + (optFogOfWar(g.Options) ? 1 : 0) +
               (optRuinsNearby(g.Options) ? 1 : 0);
    case BONUS_ASSASSIN:
    case BONUS_MISSILES:
        return value * 18 + held * 5;
    case BONUS_REVEAL_MAP:
        return optHiddenMap(g.Options) ? 5 : 0;
    default:
        return 0;
    }
}

} // namespace

int16_t scaleAbilityWorth(int32_t worth, int32_t roll, int16_t cost) {
    // Both divisions drop the fraction: worth 42 at roll 110 gives 46, and cost 5 makes that 9.
    // The cost must not be 0 here, which rateAbilityForAi sees to for its own calls.
    const auto scaled = static_cast<int16_t>(static_cast<int32_t>(roll * worth / 100));
    return static_cast<int16_t>(scaled / cost);
}

int16_t rateAbilityForAi(int16_t army, const BonusRec& bonus, int16_t cost) {
    if (cost < 1) return 1000;
    const int32_t worth = isArmyIndex(army) ? baseWorth(army, bonus) : 0;
    return scaleAbilityWorth(worth, xRollDice(1, 40, 80), cost);
}
