#pragma once
// The main screen's command panel: six buttons, 3 x 2, each opening a menu at the pointer (stack,
// reports, cities, heroes, scenario, game). A menu whose window the data lack is drawn dimmed and
// opens nothing.

#include <cstdint>

inline constexpr int16_t kCommandPanelButtons = 6;

bool commandMenuAvailable(int16_t button);
void openCommandMenu(int16_t button, int16_t x, int16_t y); // at the screen point
