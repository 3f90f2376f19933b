#pragma once
// A hero's New Level window (17), which tells of the level just reached, and the Ability Points
// window (18), where the hero spends its points on its class's level-up choices.

#include <cstdint>

inline constexpr int32_t kNewLevelWindow = 17, kNewLevelList = 20;
inline constexpr int32_t kAbilitiesWindow = 18, kAbilitiesList = 21;

// For the hero found by the level-up scan: the computer's choice at once for a computer side, else
// window 17, whose OK takes the level and opens window 18 in resume mode. With no window to open
// the level waits for a later turn and the turn start goes on.
void heroNewLevelOpen();
// Window 18 for a hero army; bResume: its close resumes the turn start at stage 60 (which an army
// that is not a hero does at once).
void heroAbilitiesOpen(int16_t army, int16_t bResume);
// A choice was applied to the army: window 18, when it shows that hero, shows it again.
void heroAbilitiesOnChanged(int16_t army);
void heroAbilitiesOnTileChanged(int16_t x, int16_t y);
