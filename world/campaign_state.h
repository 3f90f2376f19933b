#pragma once
// The running campaign, kept beside g and stored in a campaign game's save: the heroes and items
// carried to the next scenario and the bonuses earned for the person's army types.

#include <cstddef>
#include <cstdint>

#include "world/bonus_record.h"

inline constexpr std::size_t kCampaignStateSize = 2264;
inline constexpr int kKeptHeroSlots = 6;  // room in the record
inline constexpr int kKeptHeroes = 3;     // heroes actually kept
inline constexpr int kKeptHeroItems = 16; // items remembered per hero
inline constexpr int kBonusTypes = 8;     // army types that can carry a bonus
inline constexpr int kBonusStats = 5;     // strength, moves, hits, view, production turns

#pragma pack(push, 1)
struct KeptHeroRec {
    uint16_t nArmy; // army number when kept
    uint16_t nUnused2[3];
    char szName[16];
    uint16_t nGender;
    uint16_t nClass;
    uint16_t nLevel;
    uint16_t nExp;
    uint8_t bFlies;
    uint8_t bMoveBonus;
    BonusRec Bonus[10];
    uint16_t nStrength;
    uint16_t nMaxMoves;
    uint16_t nHits;
    uint16_t nView;
};

// Word s (1-5) is the bonus of stat s; word 0 is not used.
struct ArmyBonusRec {
    int16_t nStat[kBonusStats + 1];
};

struct CampaignStateRec {
    uint16_t nKept; // 0-3
    KeptHeroRec Hero[kKeptHeroSlots];
    uint8_t bPoisoned[kKeptHeroSlots];
    uint8_t bDiseased[kKeptHeroSlots];
    uint8_t bBlessed[kKeptHeroSlots];
    char szItem[kKeptHeroSlots][kKeptHeroItems][9];
    char szBonusType[kBonusTypes][9];
    ArmyBonusRec Bonus[kBonusTypes];
};
#pragma pack(pop)
static_assert(sizeof(KeptHeroRec) == 202);
static_assert(offsetof(KeptHeroRec, szName) == 8);
static_assert(offsetof(KeptHeroRec, Bonus) == 34);
static_assert(offsetof(KeptHeroRec, nStrength) == 194);
static_assert(sizeof(CampaignStateRec) == kCampaignStateSize);
static_assert(offsetof(CampaignStateRec, bPoisoned) == 1214);
static_assert(offsetof(CampaignStateRec, szItem) == 1232);
static_assert(offsetof(CampaignStateRec, szBonusType) == 2096);
static_assert(offsetof(CampaignStateRec, Bonus) == 2168);

extern char gCampaign[12]; // campaign folder name; empty outside a campaign (its first byte is the flag)
extern CampaignStateRec gCampaignState;

// The kept count as far as it can be trusted: a save may hold any value.
inline int keptHeroCount(const CampaignStateRec& state) {
    return state.nKept < kKeptHeroes ? state.nKept : kKeptHeroes;
}
