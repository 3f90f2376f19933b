/*
 * Finds heroes whose experience has outgrown their level, and applies level rises and ability
 * choices. A scan begins with beginLevelUpScan and calls findNextLevelUp until it returns false;
 * each find describes the rise in gLevelUp but leaves the hero alone. The hero changes only in
 * msgHeroLevelUp, which adds points, and msgHeroAbility, which spends them. Both work the claim
 * out again from the hero's own record before acting.
 */
#include "rules/hero_levels.h"

#include <algorithm>

#include "dialogs/event_log.h"
#include "dialogs/hero_level_up.h"
#include "engine/debug_log.h"
#include "rules/hero_ability_gain.h"
#include "world/file_record_io.h"
#include "world/game_state.h"
#include "world/history_file.h"

LevelUpRec gLevelUp{};

namespace {

constexpr int16_t kHistoryNewLevel = 10;
constexpr int16_t kTopLevel = kHeroLevels - 1;
// Where the next findNextLevelUp resumes; it lives between calls, so beginLevelUpScan must reset
// it for each new scan.
int16_t gScanFrom = 1;

struct Climb {
    int16_t level;
    int16_t points;
};

// From `level` with `points`: every level the experience reaches, with its points.
Climb climb(const HeroClassRec& c, uint16_t exp, int16_t level, int16_t points) {
    // Points add up in 32 bits and are clamped at the end. levelUpExp(c, level) is the experience
    // needed to leave that level: with 10, 25 and 40 for levels 0, 1 and 2, an experience of 30
    // climbs from 0 to 2 and earns the points of levels 0 and 1.
    int32_t p = points;
    while (level < kTopLevel && exp >= levelUpExp(c, level)) {
        p += levelUpPoints(c, level);
        ++level;
    }
    return {level, static_cast<int16_t>(std::clamp<int32_t>(p, 0, INT16_MAX))};
}

} // namespace

// The hero index and the side are both checked before the hero is handed out, so classOfHeroArmy
// can index the class table by side, and its result is never null where this one is not.
HeroRec* heroOfHeroArmy(int16_t army) {
    if (army < 1 || army >= kMaxArmies) return nullptr;
    const ArmyRec& a = g.Army[army];
    if (!armyInUse(a) || armySlot(a) != kHeroSlot || armyHeroIndex(a) >= kMaxHeroes ||
        armySide(a) >= kPlayingSides)
        return nullptr;
    return &g.Hero[armyHeroIndex(a)];
}

const HeroClassRec* classOfHeroArmy(int16_t army) {
    const HeroRec* hero = heroOfHeroArmy(army);
    return hero ? &g.HeroClass[armySide(g.Army[army])][heroClass(*hero)] : nullptr;
}

void beginLevelUpScan(int16_t side) {
    gLevelUp = LevelUpRec{};
    gLevelUp.nSide = side;
    gScanFrom = 1;
}

bool findNextLevelUp() {
    const int16_t side = gLevelUp.nSide;
    for (; gScanFrom < g.nArmy && gScanFrom < kMaxArmies; ++gScanFrom) {
        const int16_t army = gScanFrom;
        const HeroRec* hero = heroOfHeroArmy(army);
        if (!hero || int16_t(armySide(g.Army[army])) != side) continue;
        const HeroClassRec& c = *classOfHeroArmy(army);
        const auto level = static_cast<int16_t>(heroLevel(*hero));
        // The same test as climb's first step, so a hero who gets past it rises by at least one
        // level.
        if (level >= kTopLevel || hero->nExp < levelUpExp(c, level)) continue;
        const Climb to = climb(c, hero->nExp, level, hero->nPoints);
        gLevelUp.nArmy = army;
        gLevelUp.nHero = static_cast<int16_t>(armyHeroIndex(g.Army[army]));
        gLevelUp.nLevel = to.level;
        gLevelUp.nPoints = to.points;
        gLevelUp.nNextLevel = static_cast<int16_t>(to.level + 1);
        gLevelUp.nNextExp = static_cast<int16_t>(levelUpExp(c, to.level));
        // A level nobody took (no window to take it in) is not found again this turn.
        ++gScanFrom;
        return true;
    }
    return false;
}

bool abilityChoiceOpen(int16_t army, int16_t choice) {
    const HeroRec* hero = heroOfHeroArmy(army);
    if (!hero || choice < 0 || choice >= kHeroChoices) return false;
    const HeroClassRec& c = *classOfHeroArmy(army);
    const auto cost = static_cast<int16_t>(c.nChoiceCost[choice]);
    // The cost is read only after the choice is known to be in range. canGainAbility then applies
    // the ability's own limit.
    return hero->nPoints >= cost && canGainAbility(army, c.Choice[choice], cost);
}

void msgHeroLevelUp(int16_t army, int16_t level, int16_t points) {
    HeroRec* hero = heroOfHeroArmy(army);
    // Only the climb the hero's experience gives: a new level it reached, with that climb's points.
    bool earned = hero && level >= 0 && level <= kTopLevel;
    if (earned) {
        const HeroClassRec& c = *classOfHeroArmy(army);
        const auto from = static_cast<int16_t>(heroLevel(*hero));
        // Leaving level - 1 is the last step of the rise; testing it covers the lower steps as
        // long as the thresholds grow with the level. Since level is above the current one, level
        // - 1 does not fall below 0.
        earned = level > from && hero->nExp >= levelUpExp(c, level - 1);
        int32_t due = hero->nPoints;
        // Adds the points as climb does: a hero with 2 points rising from level 1 to 3, at 3
        // points a level, must be sent with 8. A rise that stops short of the highest level
        // reached also passes, if its points match.
        for (int16_t l = from; earned && l < level; ++l) due += levelUpPoints(c, l);
        earned = earned && points == std::clamp<int32_t>(due, 0, INT16_MAX);
    }
    if (!earned) {
        xDebugLog(0, "level %d for hero army %d refused: not one its experience reached\n", level, army);
        return;
    }
    // Once the level is stored, the same message sent again is refused, because its level is no
    // longer above the hero's.
    heroLevel.set(*hero, static_cast<uint8_t>(level));
    hero->nPoints = points;
    const ArmyRec& a = g.Army[army];
    const auto side = static_cast<int16_t>(armySide(a));
    const FieldText<16> name(hero->szName);
    recordHistoryEvent(kHistoryNewLevel, uint16_t(side), uint16_t(level), name.c_str(), uint16_t(a.nX),
                       uint16_t(a.nY), hero->nHeroId);
    gEventLogPanel.addEvent(kHistoryNewLevel, side, level, name.c_str(), a.nX, a.nY);
}

// The check must come first: it proves that the hero and class exist, that the choice is in range
// and that the points cover the cost, so the subtraction cannot go below 0.
void msgHeroAbility(int16_t army, int16_t choice) {
    if (!abilityChoiceOpen(army, choice)) {
        xDebugLog(0, "ability choice %d for hero army %d refused: not one it can take now\n", choice, army);
        return;
    }
    const HeroClassRec& c = *classOfHeroArmy(army);
    HeroRec& hero = *heroOfHeroArmy(army);
    hero.nPoints = static_cast<int16_t>(hero.nPoints - c.nChoiceCost[choice]);
    applyAbilityToHero(army, c.Choice[choice]);
    heroAbilitiesOnChanged(army);
}
