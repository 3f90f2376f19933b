#pragma once
// The diplomacy panel (window 85): a row per other side in play with the proposals, the state and
// the hatred; and the overview (window 83), the grid of every pair's state.

#include <cstdint>

void diplomacyOpen();
void diplomacyOverviewOpen();
// A handler changed the pair's proposal or state: the panel on top refreshes when it shows either.
void diplomacyPanelChanged(int16_t from, int16_t to);
// The overview's grid at (x, y) on the current surface.
void drawDiplomacyGrid(int16_t x, int16_t y);
