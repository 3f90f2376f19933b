#pragma once
// A hero that joins a side: the payload of the hero-joins messages, also built by the scenario's
// hero file reader, which places the hero at a cell instead of a city.

#include <cstddef>
#include <cstdint>

#include "world/bonus_record.h"

#pragma pack(push, 1)
struct HeroOfferRec {
    uint16_t nSide;
    int16_t nCity; // -1: at the cell nX, nY
    int16_t nX;
    int16_t nY;
    char szName[16];
    uint16_t nGender;   // 0 male, 1 female
    uint16_t nClass;    // 0-3
    uint16_t nPrice;    // 0 a free hero
    uint16_t nAllies;   // 0-3
    uint16_t nAllyType; // army type slot 8-11
    uint16_t nLevel;
    uint16_t nExp;
    uint8_t bFlies;
    uint8_t bMoveBonus;
    BonusRec Bonus[10];
    int16_t nStrength; // 0 or less: the class's value
    int16_t nMoves;
    int16_t nHits;
    int16_t nView;
    uint8_t bPoisoned;
    uint8_t bDiseased;
    uint8_t bBlessed;
    uint8_t byReserved211;
    uint16_t nHeroId; // 1d30000
};
#pragma pack(pop)

static_assert(sizeof(HeroOfferRec) == 214);
static_assert(offsetof(HeroOfferRec, nX) == 4);
static_assert(offsetof(HeroOfferRec, szName) == 8);
static_assert(offsetof(HeroOfferRec, nGender) == 24);
static_assert(offsetof(HeroOfferRec, nClass) == 26);
static_assert(offsetof(HeroOfferRec, nPrice) == 28);
static_assert(offsetof(HeroOfferRec, nAllies) == 30);
static_assert(offsetof(HeroOfferRec, nAllyType) == 32);
static_assert(offsetof(HeroOfferRec, nLevel) == 34);
static_assert(offsetof(HeroOfferRec, nExp) == 36);
static_assert(offsetof(HeroOfferRec, bFlies) == 38);
static_assert(offsetof(HeroOfferRec, Bonus) == 40);
static_assert(offsetof(HeroOfferRec, nStrength) == 200);
static_assert(offsetof(HeroOfferRec, nView) == 206);
static_assert(offsetof(HeroOfferRec, bPoisoned) == 208);
static_assert(offsetof(HeroOfferRec, nHeroId) == 212);
