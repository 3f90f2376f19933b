#pragma once
// The computer player's record of one playing side, saved inside g.

#include <cstddef>
#include <cstdint>

inline constexpr uint8_t kAiNoSearchType = 128;
inline constexpr uint8_t kAiNoReservedCity = 80;

#pragma pack(push, 1)
struct AiSideRec {
    uint8_t bInit; // 0: initialised again by the computer player before use
    uint8_t byReserved1;
    uint8_t nSearchType; // standard slot chosen for searching, 128 none
    uint8_t byReserved3[2];
    uint8_t nRazeMode; // 0 no razing, 1-4 eagerness
    uint8_t byReserved6[2];
    uint8_t nCitiesLost;
    uint8_t byReserved9;
    uint8_t nReservedCity; // 80 none
    uint8_t byReserved11;
    uint16_t bAStack;
    uint16_t bFlyerCheckDone;
    uint16_t bNoAStack;
    uint16_t nHeroFlight;
    uint16_t nTargetKind;
    uint16_t nTargetIndex;
    uint16_t wReserved24[2];
    uint16_t nAStackArmy[8]; // slot 0 the hero, 0 empty
    uint16_t nBias;
    uint16_t nBiasBonus;
    uint8_t byReserved48[28];
    uint8_t nTreachery[8]; // wars declared on each other side
    uint8_t nRazedCount;
    uint8_t byReserved85;
    uint16_t nLoot[8]; // gold given to each other side
    uint8_t nCityRole[80];
    uint8_t byReservedCity[80];
    uint8_t nRoleTarget[80];
    uint8_t nRoleCount[80];
    uint8_t nRoleTurns[80];
    uint8_t bCityHidden[80];
};
#pragma pack(pop)

static_assert(sizeof(AiSideRec) == 582);
static_assert(offsetof(AiSideRec, nSearchType) == 2);
static_assert(offsetof(AiSideRec, nRazeMode) == 5);
static_assert(offsetof(AiSideRec, nCitiesLost) == 8);
static_assert(offsetof(AiSideRec, nReservedCity) == 10);
static_assert(offsetof(AiSideRec, bAStack) == 12);
static_assert(offsetof(AiSideRec, nAStackArmy) == 28);
static_assert(offsetof(AiSideRec, nBias) == 44);
static_assert(offsetof(AiSideRec, nTreachery) == 76);
static_assert(offsetof(AiSideRec, nRazedCount) == 84);
static_assert(offsetof(AiSideRec, nLoot) == 86);
static_assert(offsetof(AiSideRec, nCityRole) == 102);
static_assert(offsetof(AiSideRec, nRoleTarget) == 262);
static_assert(offsetof(AiSideRec, bCityHidden) == 502);
