#pragma once
// The vector-group window: the current side's selected stack, standing in a city, is sent to a
// city picked on the dialog mini-map.

#include <cstdint>

extern int16_t gVectorFromCity; // the city the stack stands in

// Nothing without a selected stack whose leader stands in a city.
void vectorGroupOpen(int16_t x, int16_t y);
// A press on the mini-map at map cell (x, y): the side's city nearest to it is the target. The
// origin is refused; the result shows as on-map lines.
void vectorGroupPick(int16_t x, int16_t y);
