#pragma once
// What raising a city to a higher level costs its owner.

#include <cstdint>

// 0 for a neutral city, a level not above the city's, or a pair of levels with no price (a razed
// city among them); else the base for a person's or a computer side's city less 10 per cent for
// each of the owner's Engineer points. A price below 1 offers nothing.
int16_t cityUpgradeCost(int16_t city, int16_t level);
