#pragma once
// One playing side's row of the diplomacy matrix; column 8 is the neutral side.

#include <cstddef>
#include <cstdint>

enum DiplomacyState : uint8_t { DIPLO_ALLIED = 0, DIPLO_PEACE = 1, DIPLO_WAR = 2 };

#pragma pack(push, 1)
struct DiplomacyRec {
    uint8_t nState[9];    // DiplomacyState towards each side
    uint8_t nProposal[9]; // state proposed to each side
    uint16_t nHatred[9];  // 0-100
    int16_t nBias[9];     // permanent bias, negative friendly
    uint8_t bChanged;
    uint8_t byUnused55;
};
#pragma pack(pop)

static_assert(sizeof(DiplomacyRec) == 56);
static_assert(offsetof(DiplomacyRec, nProposal) == 9);
static_assert(offsetof(DiplomacyRec, nHatred) == 18);
static_assert(offsetof(DiplomacyRec, nBias) == 36);
static_assert(offsetof(DiplomacyRec, bChanged) == 54);
