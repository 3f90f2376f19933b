#pragma once
// The per-side option dialogs opened from the game options: window 8 sets each side's value and
// flag of the capitals mode, window 9 each side's army budget in fives. Both edit the caller's
// record in place and put the whole record back on Cancel.

#include <cstdint>

#include "world/options_records.h"

inline constexpr int32_t kSideSettingsWindow = 8, kSideBudgetWindow = 9;
inline constexpr int32_t kSideSettingsList = 608, kSideBudgetList = 609; // their ids on the stack

void sideSettingsOpen(OptionsRec* record);
void sideBudgetOpen(OptionsRec* record);
