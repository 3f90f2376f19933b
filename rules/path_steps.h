#pragma once
// What the movement rules and the computer player read from a found path or a distance field: the
// movement points of each step, the selected stack's move path, and the best cell next to a city.

#include <cstdint>

inline constexpr int kStackPathWords = 601; // buildStackPath's out: 1 + 200 costs + 200 cells
inline constexpr uint16_t kStepBeyondTurn = 65535;
inline constexpr uint8_t kStepCostBeyondTurn = 255;

// Movement points of one step of the side's stack onto (x, y): mode 2 flies (1 on a road or city,
// else 2); any other mode walks on the cell's cost, lowered by the skills of the side's last search.
// The embarking penalty is a search cost only.
int16_t calcStepMoveCost(int16_t side, int16_t x, int16_t y, uint16_t mode);

// Walks the side's last found path from its leader's cell with `moves` points: ships move at the
// ship type's rate and land at the stack's, rescaled one step after the medium changes. Fills
// costsOut[i] with the points left after step i (255 below 0) and afloatOut[i] with 1 while afloat;
// either null: only counted. Returns the steps after which the points are not below 0.
int16_t calcPathStepMoves(int16_t side, int16_t moves, uint8_t* costsOut, uint8_t* afloatOut);

// The path of the side's selected stack from its leader's cell to the leader's destination, with its
// skills and mode. Returns the step count n (0 without a path) and fills out (kStackPathWords):
// out[0] the steps payable this turn, out[1 + i] the points left after step i (65535 beyond this
// turn), out[201 + 2i] and out[202 + 2i] the cell of step i.
int16_t buildStackPath(int16_t side, uint16_t* out);

// The cell of the ring of 12 around the 2 x 2 city nearest in the side's distance field: cells on
// land first, else on water (onWater 1); cost = distance - 10. Ring cells off the map are passed
// over. False when no ring cell was reached.
bool findTileNextToCity(int16_t city, int16_t* x, int16_t* y, int16_t* onWater, int16_t* cost, int16_t side);
