// The game's one source of shared randomness: a 16-bit linear congruential generator with a global
// seed. Every machine of a network game that sets the same seed rolls the same dice.
#pragma once
#include <cstdint>
#include <ctime>

// Next number, 0 to 65535: seed = (25173 * seed + 13849) mod 65536.
uint16_t xRandom16();

// Stores the seed unchanged; the next roll uses it, also before the first roll of the program.
void xSetRandomSeed(uint32_t seed);
uint32_t xGetRandomSeed();

// Sum of `count` dice with `sides` faces plus `add`, modulo 65536 (an add of 65535 subtracts 1, so
// xRollDice(1, n, 65535) gives 0 to n - 1). The first roll of the program seeds from the clock
// unless a seed was set.
int16_t xRollDice(int16_t count, int16_t sides, uint16_t add);

// Calendar time in seconds; the message senders send it as a seed.
std::time_t xGetTime();

// Randomness only for show (a text variant, a sound variant): 0 to n - 1 (0 when n < 2) from a
// generator of this machine alone, so the shared dice of a network game never move for it.
uint16_t xCosmeticRandom(uint16_t n);
// Seeds that generator (tests: the same choices on every run).
void xSetCosmeticSeed(uint32_t seed);

// Back to the program's start state (seed 0, the first roll seeds from the clock); for tests.
void xResetDice();
