#pragma once
// The life of an army record: taken for a new army, taken out of play. Records never move;
// g.nArmy is a high-water mark and record 0 is never used.

#include <cstdint>

#include "world/army_records.h"

// The first free record of 1-999, reset for the side (the caller fills position, type, strength
// and moves); null when all are in use or the side is outside 0-8.
ArmyRec* allocArmy(int8_t side);

// Takes the army out of play: deselects its stack, and for a hero records the loss (or the
// disbanding), ends its spells and drops its items (lost at sea or off the map, else on its cell).
// A record that is not in use is left alone, so a second removal of the same army does nothing.
void msgRemoveArmy(int16_t army, bool disbanded);
// The host's answer to a disband request: the army is disbanded and the map marks rebuilt.
void msgDisbandArmy(uint16_t army);
