#pragma once
// The in-game menu and resigning.

#include <cstdint>

// A person side leaves the game (cities razed and made neutral unless kept, armies disbanded).
void msgResign(int16_t side, int16_t keepCities);

void confirmResign(); // asks, then the person's side leaves the game
