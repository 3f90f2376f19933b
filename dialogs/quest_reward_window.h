#pragma once
// The reward of a person's done quest (window 42): up to three rewards of different kinds, drawn
// for the quest's category, one of which the player takes, or none.

#include <cstdint>

// For the side's done quest, still present when called.
void questRewardOpen(int16_t side);
// A battle was fought on the cell: the window closes when its hero fell there.
void questRewardOnTileChanged(int16_t x, int16_t y);
