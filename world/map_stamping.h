#pragma once
// The feature marks of cities, ruins and sites on their map cells.

#include <cstdint>

// Marks the city's four cells: feature city, corner, owner, razed, level and set; the cells' owner.
void stampCityCells(int16_t city);
// Clears every port mark, stamps every city, ruin and site, then rebuilds the ownership and army
// marks. Returns 1.
int stampMapFeatures();
