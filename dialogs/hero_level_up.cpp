// Stand-in until the level-up windows are built: stores a new level, finds none, opens nothing.
#include "dialogs/hero_level_up.h"

#include <algorithm>

#include "world/game_state.h"

void beginLevelUpScan(int16_t) {}
bool findNextLevelUp() {
    return false;
}
void heroNewLevelOpen() {}

void msgHeroLevelUp(int16_t army, int16_t level, int16_t points) {
    if (army < 1 || army >= kMaxArmies) return;
    const ArmyRec& a = g.Army[army];
    if (!armyInUse(a) || armySlot(a) != kHeroSlot || armyHeroIndex(a) >= kMaxHeroes) return;
    HeroRec& hero = g.Hero[armyHeroIndex(a)];
    // The level indexes the class's ten-entry tables; the four-bit field would hold more.
    heroLevel.set(hero, std::clamp<int16_t>(level, 0, kHeroLevels - 1));
    hero.nPoints = points;
}

void heroAbilitiesOpen(int16_t, int16_t) {}
void msgHeroAbility(int16_t, int16_t) {}
