#pragma once
// A scenario's side records (SIDES.DAT) taken into g.Side.

#include <cstdint>

#include "world/scenario_header_records.h"
#include "world/side_records.h"

// The side colours of sides 0-7 and the neutral side.
inline constexpr uint16_t kSideColour[kSides] = {15, 13, 72, 70, 59, 39, 43, 103, 23};

// Side s from its record: a record of a side not taking part only clears bInGame and bAlive;
// otherwise every field of the record is copied, each text ended inside its field and each number
// kept within what the game allows, and the side starts alive, watched, unowned (player 0), solvent,
// without capital or home city. Fields the record does not hold are left as they were.
void takeSidesRecord(int16_t s, const SidesFileRec& rec, SideRec& side);
