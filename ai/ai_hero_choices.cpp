/*
 * Spends a hero's ability points one choice at a time: each pass rates the open choices of the
 * hero's class and posts the highest-rated one, until the points or the open choices run out.
 */
#include "ai/ai_hero_choices.h"

#include "rules/ability_worth.h"
#include "rules/hero_levels.h"
#include "rules/message_senders.h"
#include "world/game_state.h"

namespace {
// Ends the loop even if the posted choices leave nPoints above 0.
constexpr int kMaxPasses = 100;
}

void aiHeroLevelUp(const LevelUpRec& levelUp) {
    postHeroLevelUp(levelUp.nArmy, levelUp.nLevel, levelUp.nPoints);
    aiChooseAbilities(levelUp.nArmy);
}

void aiChooseAbilities(int16_t army) {
    const HeroRec* hero = heroOfHeroArmy(army);
    if (!hero || hero->nPoints < 1) return;
    const HeroClassRec& c = *classOfHeroArmy(army);
    // Each choice is applied here before the next pass, so the points shrink as they are spent.
    for (int pass = 0; pass < kMaxPasses && hero->nPoints > 0; ++pass) {
        int16_t best = -1, first = -1;
        int32_t bestRating = 0;
        for (int16_t i = 0; i < kHeroChoices; ++i) {
            if (!abilityChoiceOpen(army, i)) continue;
            if (first < 0) first = i;
            const int32_t rating =
                rateAbilityForAi(army, c.Choice[i], static_cast<int16_t>(c.nChoiceCost[i]));
            if (rating > bestRating) {
                bestRating = rating;
                best = i;
            }
        }
        if (first < 0) return;
        // When no open choice rates above 0, the first open one is taken, so points are not held
        // back.
        postHeroAbility(army, best >= 0 ? best : first);
    }
}
