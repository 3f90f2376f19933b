#pragma once
// The in-game menu (window 32) of game-wide commands, worked like the other popup menus, and
// resigning.

#include <cstdint>

class xcEvent;

inline constexpr int32_t kGameMenuWindow = 32;
inline constexpr int32_t kGameMenuFirstButton = 11, kGameMenuLastButton = 24;

// Buttons 11-20, 22 and 24 (index = button id): enabled, and available (the label's colour).
struct GameMenuStates {
    bool bEnabled[kGameMenuLastButton + 1] = {};
    bool bAvailable[kGameMenuLastButton + 1] = {};
};
GameMenuStates gameMenuStates();
int32_t gameMenuLabelOf(int32_t button); // 0 for an id that is no item

void gameMenuOpen(int16_t x, int16_t y); // centred on the screen point; negative: the screen's middle
int16_t gameMenuOnEvent(const xcEvent& ev);
void runGameMenuItem(int32_t button); // closes the menu, then runs the item

void confirmResign();           // asks, then the current side leaves the game
void resignIfYes(int16_t bYes); // the request; alone, the turn ends too
// A person side leaves the game: its cities razed and made neutral unless kept, its armies taken
// out of play. In a network game the machine that played it leaves.
void msgResign(int16_t side, int16_t keepCities);
