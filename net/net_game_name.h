#pragma once
// The network game's name and the number of network autosaves kept.

#include <cstdint>

void msgGameName(const char* name, int16_t keep);
void applyNetGameName(); // copies both into the save header
