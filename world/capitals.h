#pragma once
// Capitals and the cities each side starts with.

#include <cstdint>

// A side in play: it takes part and is alive.
bool sideInPlay(int16_t side);

// A random neutral city (table order, 1d(count) - 1) becomes the side's capital; none left: nothing.
void assignRandomCapital(int16_t side);
void setCapital(int16_t side, int16_t city);
// The city goes to the side: owner, its four cells, its production resolved for the side.
void giveCityToSide(int16_t side, int16_t city);
// Hands out neutral cities, nearest first from each side's search point, until every side in play
// that has a capital holds its quota of cities.
void distributeCities(const int16_t (&quota)[8]);
