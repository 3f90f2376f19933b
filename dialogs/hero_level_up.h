#pragma once
// A hero's new level and the ability points window.

#include <cstdint>

void beginLevelUpScan(int16_t side);
bool findNextLevelUp();  // the next hero of the scanned side that reached a new level
void heroNewLevelOpen(); // window 17 for that hero; its close resumes the turn start at stage 60
void msgHeroLevelUp(int16_t army, int16_t level, int16_t points);
void heroAbilitiesOpen(int16_t army, int16_t bResume);
void msgHeroAbility(int16_t army, int16_t choice);
