#pragma once
// A scenario's side records (SIDES.DAT) taken into g.Side.

#include <cstdint>

#include "world/scenario_header_records.h"
#include "world/side_records.h"

// Each playing side's range of the palette (data/palette): 8 shades, dark to light, from 112 on.
inline constexpr uint16_t kSideRangeFirst = 112, kSideRangeShades = 8;
// The palette entry of a shade (0-7) of a playing side's range.
constexpr uint16_t sideRangeColour(int side, int shade) {
    return static_cast<uint16_t>(kSideRangeFirst + side * kSideRangeShades + shade);
}

// The colour of each side's name, one that reads on parchment and on dark panels alike (with its
// black outline): a bright shade of sides 0-7's ranges, a middle grey for the neutral side.
inline constexpr uint16_t kSideColour[kSides] = {
    sideRangeColour(0, 4), sideRangeColour(1, 4), sideRangeColour(2, 4),
    sideRangeColour(3, 4), sideRangeColour(4, 4), sideRangeColour(5, 4),
    sideRangeColour(6, 4), sideRangeColour(7, 4), 19};

// Side s from its record: a record of a side not taking part only clears bInGame and bAlive;
// otherwise every field of the record is copied, each text ended inside its field and each number
// kept within what the game allows, and the side starts alive, watched, unowned (player 0), solvent,
// without capital or home city. Fields the record does not hold are left as they were.
void takeSidesRecord(int16_t s, const SidesFileRec& rec, SideRec& side);
