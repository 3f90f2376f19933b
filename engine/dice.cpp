/*
 * Runs two separate generators, one for the shared dice and one for effects, so that drawing from
 * the second never moves the first. xRollDice seeds the shared one from the clock on first use
 * unless a seed was set.
 */
#include "engine/dice.h"

#include "platform/clock.h"

namespace {
uint32_t gSeed = 0;
bool gFirstUse = true;
uint32_t gCosmeticSeed = 0;
bool gCosmeticSeeded = false;
} // namespace

uint16_t xRandom16() {
    gSeed = (25173u * gSeed + 13849u) & 0xFFFFu;
    return static_cast<uint16_t>(gSeed);
}

void xSetRandomSeed(uint32_t seed) {
    gSeed = seed;
    // A seed received from the host before this machine ever rolled must not be replaced by the clock.
    gFirstUse = false;
}

uint32_t xGetRandomSeed() {
    return gSeed;
}

int16_t xRollDice(int16_t count, int16_t sides, uint16_t add) {
    // Only rolls check this; xRandom16 called directly works on the seed as it stands.
    if (gFirstUse) {
        gSeed = static_cast<uint32_t>(xGetTime());
        gFirstUse = false;
    }
    if (count < 1) return static_cast<int16_t>(add);
    uint16_t sum = 0;
    for (int16_t i = 0; i < count; ++i) {
        // With 6 sides, 0 gives 1 and 65535 gives 7, which the clamp below brings back to 6. The
        // product fits 32 bits even for 32767 sides.
        int32_t v = static_cast<int32_t>(xRandom16()) * sides / 65535 + 1;
        if (v < 1) v = 1;
        if (v > sides) v = sides;
        sum = static_cast<uint16_t>(sum + v);
    }
    return static_cast<int16_t>(static_cast<uint16_t>(sum + add));
}

std::time_t xGetTime() {
    return platform::calendarTime();
}

uint16_t xCosmeticRandom(uint16_t n) {
    if (!gCosmeticSeeded) {
        gCosmeticSeed = static_cast<uint32_t>(xGetTime()) ^ platform::msClock();
        gCosmeticSeeded = true;
    }
    gCosmeticSeed = gCosmeticSeed * 1103515245u + 12345u;
    // Takes the upper bits because the low bits of such a generator repeat after short periods.
    return n < 2 ? 0 : static_cast<uint16_t>((gCosmeticSeed >> 16) % n);
}

void xSetCosmeticSeed(uint32_t seed) {
    gCosmeticSeed = seed;
    gCosmeticSeeded = true;
}

void xResetDice() {
    gSeed = 0;
    gFirstUse = true;
}
