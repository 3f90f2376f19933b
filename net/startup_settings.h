#pragma once
// The start-up window's settings files in the working folder: the screen size (SCREEN.INI), the video
// level (VIDEO.INI) and the names of a network game (NET.INI).

#include <cstdint>

enum : uint16_t { kScreenChoice640 = 0, kScreenChoice800 = 1, kScreenChoice1024 = 2 };

inline constexpr int kStartupNameSize = 80; // a name and its terminator

// "640", "800" or "1024" at the start of SCREEN.INI; anything else or no file gives 640 x 480.
uint16_t readScreenChoice();
// Writes "W H 8 " and has the engine read SCREEN.INI again; a "window" line the file held is kept.
bool writeScreenChoice(uint16_t choice);
// The engine's own reading of VIDEO.INI (kVideoNone, kVideoLow or kVideoFull).
uint16_t readVideoChoice();
bool writeVideoChoice(uint16_t choice);

// Lines 2 and 3 of NET.INI, each without its CR and LF; "Your Game" and "Your Name" without the file.
void readNetIni(char (&gameName)[kStartupNameSize], char (&playerName)[kStartupNameSize]);
// "NET", the game name and the player name, one line each.
bool writeNetIni(const char* gameName, const char* playerName);
