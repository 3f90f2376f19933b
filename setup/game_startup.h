#pragma once
// The game's side of the program's start and end: the pre-initialisation before any window exists
// (the network session from NET.INI), the start-up on the view's first tick (engine, palette,
// cursors, texts, folders, main menu), the quit confirmation and the shutdown.

#include <cstdint>

// A network game holds at most eight players (one per side).
inline constexpr int16_t kMaxSessionPlayers = 8;

// Start-up results besides the engine's steps 1-11.
inline constexpr int16_t kStartupCursorsFailed = 4;

// Set at start-up from the session's player count; never recomputed.
extern uint8_t gStartedNetworked;

// The data drive, then the session from "NET.INI". False when it cannot be opened (or holds more than eight
// players): the program then ends with a nonzero code and no window opens.
bool preInitGame();
// 0, the engine start-up step that failed, or kStartupCursorsFailed.
int16_t initGame();
// The quit-confirm callback: the question box of text group 252; yes leaves the session.
bool confirmAppExit();
// Frees the text table; true.
bool shutdownGame();
// The music disc has 19 tracks.
bool isMusicDiscTrackCount(uint16_t tracks);

// The program's own strings: 14 is the game's title; "" for an id that has none.
const char* programString(int32_t id);
