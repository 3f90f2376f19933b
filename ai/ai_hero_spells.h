#pragma once
// The computer player's start-of-turn spell casting for a side's heroes.

#include <cstdint>

// True when at least one hero cast a spell.
bool aiCastHeroSpells(int16_t side);
