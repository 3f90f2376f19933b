#pragma once
// Under the hidden-map option a side that has seen every city gets the whole map revealed.

#include <cstdint>

// False without the hidden map or when the side's map is already revealed; true when there is no
// city, or when the side has seen at least one cell of every city.
bool hasSeenAllCities(int16_t side);
void revealWholeMap(int16_t side);
// Handler of MSG_REVEAL_RECT: the side has seen the rectangle, clipped to the map. Sides outside
// 0-7 (one seen-by bit each) and negative sizes are refused. The whole map marks the side's map
// as revealed.
void msgRevealRect(int16_t side, int16_t x, int16_t y, int16_t w, int16_t h);
// The notice; its close resumes the turn start at stage 100.
void mapRevealedOpen();
