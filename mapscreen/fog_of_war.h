#pragma once
// Fog of war and exploration of the map cells.

#include <cstdint>

void initExploration(); // a new game: every cell's view bits, each side explores around its own
// With the hidden-map option: the side explores the reach r around (x, y).
void exploreAround(int16_t x, int16_t y, int16_t r, int16_t side, int16_t updateMiniMap);
void applyExplorationView(int16_t side, int16_t revealAll); // rebuilds the view bits for the side
void rebuildFog(int16_t side);                              // -1: g.nCurSide
void clearFogAround(int16_t x, int16_t y, int16_t r);
