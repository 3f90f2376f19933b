#pragma once
// On-map messages (four lines of at most 64 characters), chat lines (eight) and the notices the
// main screen keeps for its next idle tick.

#include <cstdint>

inline constexpr int kMapMessageLines = 4;
inline constexpr int kMapMessageChars = 64;

void postMapMessage(const char* text, int16_t tenths); // dropped when all four lines are busy
void clearMapMessages();
void clearChatLines();
void deferArmyLossNotice(int16_t side, int16_t count, int16_t x, int16_t y);
void followSelectedStack(int16_t tenths); // 0: at once

void confirmNewGame(); // asks, then leaves the game for a new one
void confirmQuit();    // asks, then ends the program
