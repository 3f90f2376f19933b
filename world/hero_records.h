#pragma once
// Heroes of g.Hero and the turn-start hero summary.

#include <cstddef>
#include <cstdint>

#include "world/bonus_record.h"
#include "world/packed_bits.h"

inline constexpr int kMaxHeroes = 40;
inline constexpr int kHeroBonuses = 10;
inline constexpr int kHeroSummaries = 5; // per playing side
inline constexpr int kMaxHeroExp = 1024;

#pragma pack(push, 1)
struct HeroRec {
    uint8_t byClass; // level, in use, female, class (bits below)
    uint8_t byFlags; // bit 0 flies, bit 1 move bonus
    char szName[16];
    uint16_t nExp;                // 0-1024
    BonusRec Bonus[kHeroBonuses]; // code 0 marks a free entry
    int16_t nPoints;              // ability points not yet spent
    uint16_t nHeroId;             // 1d30000 when the hero joins
};

struct HeroSummaryRec {
    uint8_t bUsed;
    char szName[17];
    uint16_t nHeroId;
    int16_t nX;
    int16_t nY;
};
#pragma pack(pop)

static_assert(sizeof(HeroRec) == 184);
static_assert(offsetof(HeroRec, byFlags) == 1);
static_assert(offsetof(HeroRec, szName) == 2);
static_assert(offsetof(HeroRec, nExp) == 18);
static_assert(offsetof(HeroRec, Bonus) == 20);
static_assert(offsetof(HeroRec, nPoints) == 180);
static_assert(offsetof(HeroRec, nHeroId) == 182);

static_assert(sizeof(HeroSummaryRec) == 24);
static_assert(offsetof(HeroSummaryRec, szName) == 1);
static_assert(offsetof(HeroSummaryRec, nHeroId) == 18);
static_assert(offsetof(HeroSummaryRec, nX) == 20);
static_assert(offsetof(HeroSummaryRec, nY) == 22);

inline constexpr auto heroLevel = DV3_BITS(HeroRec, byClass, 0, 4); // 0 is the first level
inline constexpr auto heroInUse = DV3_BITS(HeroRec, byClass, 4, 1);
inline constexpr auto heroFemale = DV3_BITS(HeroRec, byClass, 5, 1);
inline constexpr auto heroClass = DV3_BITS(HeroRec, byClass, 6, 2);
inline constexpr auto heroFlies = DV3_BITS(HeroRec, byFlags, 0, 1);
inline constexpr auto heroMoveBonus = DV3_BITS(HeroRec, byFlags, 1, 1);
