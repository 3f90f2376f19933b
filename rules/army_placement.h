#pragma once
// Where a new or arriving army stands: the first fitting cell among 18 offsets around a cell (the
// first four are a city's own cells when the cell is its top-left one).

#include <cstdint>

struct ArmyRec;

inline constexpr int kPlacementOffsets = 18;
extern const int8_t kPlacementOffset[kPlacementOffsets][2];

// 1 with the chosen cell in x2, y2; 0 when no offset fits. Cells off the map never fit; a cell
// fits when it is empty or holds a stack of the side below its stack limit (at most 8), is owned
// by the side or nobody, is no ownerless city cell for a side other than neutral, and its
// terrain is neither water nor of class 4 or 5.
int16_t findPlacement(int16_t side, int16_t x, int16_t y, int16_t* x2, int16_t* y2);

// Puts the army on the cell and marks the cell as holding an army of the side.
void standArmyOnCell(ArmyRec& army, int16_t side, int16_t x, int16_t y);
