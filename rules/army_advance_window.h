#pragma once
// The notice of an army that earned a medal.

#include <cstdint>

inline constexpr int32_t kArmyAdvanceDialog = 93;

// False when the window cannot open.
bool armyAdvanceWindowOpen(int16_t army);
