// Stand-in for the game's own start-up until it exists: opens the engine and a plain start screen.
#pragma once
#include <cstdint>

// The main-screen template of the start screen.
inline constexpr int32_t kStartScreenTemplate = 1;

// 0, or the engine start-up step that failed.
int16_t xStartScreenInit();
// The start screen's event callback: Esc or a click ends the program.
int16_t xStartScreenEvent(const class xcEvent& ev);
