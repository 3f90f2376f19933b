#pragma once
// The network game's name and the number of network autosaves kept.

#include <cstdint>

inline constexpr int kNetGameNameSize = 40;

extern char gNetGameName[kNetGameNameSize];
extern int16_t gNetSaveKeep;

// The host's name (cleaned into a plain file name part here) and kept number, into the save header.
void msgGameName(const char* name, int16_t keep);
void applyNetGameName(); // copies both into the save header (the name cut to 31 characters)
