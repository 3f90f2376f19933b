#pragma once
// The computer player's start-of-turn spell casting: each hero of the side casts the best spell it
// knows that the side's mana budget allows and that it has not cast already. The casts go to the
// host as requests, like the spell window's.

#include <cstdint>

// True when at least one hero cast a spell.
bool aiCastHeroSpells(int16_t side);
bool aiCastHeroSpell(int16_t army);
