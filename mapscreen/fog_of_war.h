#pragma once
// Fog of war and exploration of the map cells: the hidden map (each side explores by moving) and
// the fog (cells out of sight of the current side's cities and armies). MapCell.bySeenBy is the
// lasting record per side; wFeature bits 11 and 12 are the working view of one turn, bit 13 the fog.

#include <cstdint>

// Codes of markExplored beside a side 0-7: the playing side's bit, the shown bit, or both.
inline constexpr int16_t kExploreSideBit = -1, kExploreShownBit = -2, kExploreBothBits = -3;

// The reach of radius r: a square with its corners cut (r 0 the cell alone, r 1 the 3 x 3 square).
inline bool inReach(int dx, int dy, int r) {
    const int ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
    return ax <= r && ay <= r && ax + ay <= r + 1;
}

void initExploration(); // a new game: every cell's view bits, each side explores around its own
// With the hidden-map option: sets the bits the code names over the reach.
void markExplored(int16_t x, int16_t y, int16_t r, int16_t code);
// With the hidden-map option: the side explores the reach r around (x, y).
void exploreAround(int16_t x, int16_t y, int16_t r, int16_t side, int16_t updateMiniMap);
void applyExplorationView(int16_t side, int16_t revealAll); // rebuilds the view bits for the side
void storeExploration(int16_t side);                        // the turn's exploration becomes the side's
void rebuildFog(int16_t side);                              // -1: g.nCurSide
void clearFogAround(int16_t x, int16_t y, int16_t r);

// Called the first time a call of markExplored or clearFogAround changes a cell: new sight makes
// the move undo snapshot stale. Defaults to discardMoveUndo.
extern void (*gExplorationChanged)();
