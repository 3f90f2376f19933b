#pragma once
// The side emblem sheet (bitmap 7) composed from each side's shield layer files.

#include <cstdint>

// Lays the side's non-empty shield layers (not "EMPTY") over its cell of the sheet: the first
// plainly, the others colour-keyed.
void composeSideShield(int16_t side);
