#pragma once
// Window 26: the combat options. OK keeps and shares them; Cancel puts back the values the
// window opened with, whether or not a file holds them. Another machine of a network game shows
// the host's values and cannot change them.

#include <cstdint>

inline constexpr int32_t kCombatOptionsDialog = 26;
// Its control list: 26 is the vectoring window's.
inline constexpr int32_t kCombatOptionsList = 126;

// OK shares the host's speed settings with the display options (shareSpeedSettings).
void combatOptionsOpen();
