#pragma once
// The turn-start panel's list of a side's heroes (g.HeroSummary).

#include <cstdint>

// Up to five heroes of the side that stand on the map, in army order; the rest of the list is left.
void fillHeroSummary(int16_t side);
