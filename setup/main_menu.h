#pragma once
// The main menu (main screen 1), the root page of the game.

#include <cstdint>

inline constexpr int32_t kMainMenuScreen = 1;

extern uint8_t gSideEditMode;  // set: a side's rename button asks for a typed name
extern uint8_t gMainMenuShown; // the menu has shown the waiting room of a network game in this run

void mainMenuOpen();
// The player line, and the plaque under the pointer (x, y in window pixels) lit.
void mainMenuFill(int32_t x, int32_t y);
// On the machine whose player index is the sender (the transport's): leave the session and end the
// program.
void msgPlayerQuit(int16_t sender);
void msgSideEditMode(int16_t value);
// The tutorial scenario with its options, started at once.
void startTutorial();
