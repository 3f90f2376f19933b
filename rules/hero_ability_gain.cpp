// Stand-in until the abilities' caps and effects are built: an ability with a code fills the hero's first
// free entry.
#include "rules/hero_ability_gain.h"

#include "world/army_records.h"
#include "world/game_state.h"

namespace {

HeroRec* heroOf(int16_t army) {
    if (army <= 0 || army >= kMaxArmies) return nullptr;
    const ArmyRec& a = g.Army[army];
    if (!armyInUse(a) || armySlot(a) != kHeroSlot || armyHeroIndex(a) >= kMaxHeroes) return nullptr;
    return &g.Hero[armyHeroIndex(a)];
}

BonusRec* freeEntry(HeroRec& hero) {
    for (BonusRec& b : hero.Bonus)
        if (b.nCode == BONUS_NONE) return &b;
    return nullptr;
}

} // namespace

bool canGainAbility(int16_t army, const BonusRec& bonus, int16_t cost) {
    HeroRec* hero = heroOf(army);
    return hero && bonus.nCode > BONUS_NONE && bonus.nCode < kBonusCodes && hero->nPoints >= cost &&
           freeEntry(*hero) != nullptr;
}

void applyAbilityToHero(int16_t army, const BonusRec& bonus) {
    HeroRec* hero = heroOf(army);
    BonusRec* entry = hero ? freeEntry(*hero) : nullptr;
    if (entry) *entry = bonus;
}
