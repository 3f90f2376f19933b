#pragma once
// The Save Game window (44): its OK names the game and saves it.

#include <cstdint>

void saveGameOpen(int16_t flag); // flag 1: a save made between campaign scenarios
