#pragma once
// The movement profile of a side's selected stack: shared movement points, terrain skills, flight,
// view radius, picture and facing; then its path to (x, y).

#include <cstdint>

void computeStackMovement(int16_t side, int16_t x, int16_t y);
