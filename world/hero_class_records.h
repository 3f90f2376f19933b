#pragma once
// A hero class: one ".HER" file byte for byte (nMoveKind is computed at load).

#include <cstddef>
#include <cstdint>

#include "world/bonus_record.h"

inline constexpr int kHeroClasses = 4; // per playing side
inline constexpr int kHeroLevels = 10;
inline constexpr int kHeroChoices = 10;
inline constexpr int kHeroNames = 10;

#pragma pack(push, 1)
struct HeroClassRec {
    char szName[16];
    char szDesc[128];
    char szFile[9];
    char szPicture[2][9]; // male, female
    uint8_t nStrength;    // of a new hero
    uint8_t nMoves;
    uint8_t nHits;
    uint8_t nView;
    char szMoveTerrain[4][9]; // "FLY" first: flies
    char szBonusTerrain[9];
    uint8_t nTerrainBonus;
    uint8_t nMoveKind; // MoveKind
    char szLevelTitle[kHeroLevels][16];
    uint8_t byUnused382[16];
    // Entry k: experience at which a hero reaches level k + 1 (the first level is level 1), so a
    // hero whose level field is L rises at entry L + 1.
    uint16_t nLevelExp[kHeroLevels + 1];
    uint16_t nLevelPoints[kHeroLevels]; // entry k: ability points that come with level k + 1
    uint8_t byUnused440[2];             // would be the points of an eleventh level, which no hero reaches
    BonusRec Choice[kHeroChoices];
    uint16_t nChoiceCost[kHeroChoices];
    char szHeroName[kHeroNames][16];
    uint8_t nHeroGender[kHeroNames]; // 0 male
    uint8_t nMoveSound;
    uint8_t byUnused793;
    uint8_t nSoundEvent[4];
    uint8_t nSoundVariants[4];
};
#pragma pack(pop)

static_assert(sizeof(HeroClassRec) == 802);
static_assert(offsetof(HeroClassRec, szFile) == 144);
static_assert(offsetof(HeroClassRec, szPicture) == 153);
static_assert(offsetof(HeroClassRec, nStrength) == 171);
static_assert(offsetof(HeroClassRec, nView) == 174);
static_assert(offsetof(HeroClassRec, szMoveTerrain) == 175);
static_assert(offsetof(HeroClassRec, szBonusTerrain) == 211);
static_assert(offsetof(HeroClassRec, nTerrainBonus) == 220);
static_assert(offsetof(HeroClassRec, nMoveKind) == 221);
static_assert(offsetof(HeroClassRec, szLevelTitle) == 222);
static_assert(offsetof(HeroClassRec, nLevelExp) == 398);
static_assert(offsetof(HeroClassRec, nLevelPoints) == 420);
static_assert(offsetof(HeroClassRec, Choice) == 442);
static_assert(offsetof(HeroClassRec, nChoiceCost) == 602);
static_assert(offsetof(HeroClassRec, szHeroName) == 622);
static_assert(offsetof(HeroClassRec, nHeroGender) == 782);
static_assert(offsetof(HeroClassRec, nMoveSound) == 792);
static_assert(offsetof(HeroClassRec, nSoundEvent) == 794);
static_assert(offsetof(HeroClassRec, nSoundVariants) == 798);

// A hero whose level field is `level` (0-9) rises at this experience; the tables count from the
// first level, so the rise from `level` is their entry level + 1.
inline uint16_t levelUpExp(const HeroClassRec& c, int level) {
    return level >= 0 && level < kHeroLevels ? c.nLevelExp[level + 1] : 0xFFFF;
}
// The ability points of the rise from `level`; none from the last level.
inline uint16_t levelUpPoints(const HeroClassRec& c, int level) {
    return level >= 0 && level < kHeroLevels - 1 ? c.nLevelPoints[level + 1] : 0;
}
