#pragma once
// A hero's new levels: the start-of-turn scan for heroes whose experience reached their next level,
// and the two messages that take a level and spend ability points. Every machine applies each
// message only as the hero earned it, so a sender cannot give a hero a level or an ability.

#include <cstdint>

struct HeroRec;
struct HeroClassRec;

struct LevelUpRec {
    int16_t nArmy; // the hero army found
    int16_t nSide; // the scanned side
    int16_t nHero;
    int16_t nLevel;  // the new level, 0-9 (shown plus 1)
    int16_t nPoints; // unspent points after the rise
    int16_t nNextLevel;
    int16_t nNextExp; // experience of the next level
};
extern LevelUpRec gLevelUp;

void beginLevelUpScan(int16_t side);
// The next hero of the scanned side whose experience reached a new level, climbing as many levels
// as the experience allows and adding each level's points, into gLevelUp; false when none is left.
bool findNextLevelUp();

// The hero of an in-use hero army of a playing side, and its class; null otherwise.
HeroRec* heroOfHeroArmy(int16_t army);
const HeroClassRec* classOfHeroArmy(int16_t army);

// Whether the hero may take level-up choice `choice` (0-9) of its class now: its points cover
// the cost and the ability is one it can gain.
bool abilityChoiceOpen(int16_t army, int16_t choice);

void msgHeroLevelUp(int16_t army, int16_t level, int16_t points);
void msgHeroAbility(int16_t army, int16_t choice);
