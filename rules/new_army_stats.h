#pragma once
// The statistics a new army of a type slot gets: its side's army type, the side's strength bonus
// and what the city's standing sites add.

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct NewArmyStatsRec {
    uint8_t nStrength;
    uint8_t nMoves;
    uint8_t nHits;
    uint8_t nTurns; // production time
    uint8_t nUpkeep;
    uint8_t nView;
    uint8_t bBlessed;
};
#pragma pack(pop)
static_assert(sizeof(NewArmyStatsRec) == 7);

// The army types are always those of `side`, the side the new army belongs to; the city (-1 none)
// only adds its sites' bonuses. False, with `out` untouched, for a side outside 0-8, a slot
// outside 0-15 or a city outside the city table.
bool calcNewArmyStats(int16_t city, int16_t side, int16_t slot, NewArmyStatsRec* out);
