#pragma once
// Ruins and sites of the map, their types, and the ruin guardians.

#include <cstddef>
#include <cstdint>

#include "world/bonus_record.h"

inline constexpr int kMaxRuins = 50;
inline constexpr int kMaxSites = 50;
inline constexpr int kRuinTypes = 8;
inline constexpr int kSiteTypes = 8;
inline constexpr int kGuardians = 8;

enum RuinPrize : uint8_t {
    PRIZE_NOTHING = 0,
    PRIZE_GOLD = 1,
    PRIZE_MANA = 2,
    PRIZE_ITEM = 3,
    PRIZE_ALLIES = 4,
    PRIZE_UNUSUAL = 5,
    PRIZE_SAGE = 6,
};
inline constexpr int16_t kNoGuardian = -1;
inline constexpr int16_t kNoGuardianSageOrAllies = -2;

#pragma pack(push, 1)
struct RuinRec {
    int16_t nX;
    int16_t nY;
    char szName[16];
    char szDesc[128];
    uint8_t nType; // 0-7
    uint8_t bExplored;
    uint8_t nPrize; // RuinPrize
    uint8_t byUnused151;
    int16_t nGuardian;   // 0-7, negative none
    uint8_t bHidden;     // rich ruin
    uint8_t byKnownBy;   // bit per side
    uint8_t nPrizeArg;   // item (prize 3) or neutral ally slot 8-11 (prize 4)
    char szPrize[9];     // prize 5: name and text file base name
    BonusRec nPrizeData; // prize 5: effect
    uint16_t nFileIndex; // record number in RUIN.DAT
};

struct SiteRec {
    int16_t nX;
    int16_t nY;
    char szName[16];
    char szDesc[128];
    uint8_t nType; // 0-7
    uint8_t bRazed;
};

// One "%s.RUI" file.
struct RuinTypeRec {
    char szPicture[9];
    uint8_t nPictureKind;
};

// One "%s.SIT" file byte for byte.
struct SiteTypeRec {
    uint8_t byUnused0[16];
    char szName[9]; // type name and picture name
    uint8_t byUnused25;
    BonusRec Bonus;
    uint8_t bRazable;
    uint8_t bCellFlag4; // copied into the site's map cells, bit 4
    uint8_t bCellFlag5; // copied into the site's map cells, bit 5
    uint8_t byUnused45;
};

struct GuardianRec {
    char szName[16];
    uint16_t nStrength;
};
#pragma pack(pop)

static_assert(sizeof(RuinRec) == 184);
static_assert(offsetof(RuinRec, szName) == 4);
static_assert(offsetof(RuinRec, szDesc) == 20);
static_assert(offsetof(RuinRec, nType) == 148);
static_assert(offsetof(RuinRec, bExplored) == 149);
static_assert(offsetof(RuinRec, nPrize) == 150);
static_assert(offsetof(RuinRec, nGuardian) == 152);
static_assert(offsetof(RuinRec, bHidden) == 154);
static_assert(offsetof(RuinRec, byKnownBy) == 155);
static_assert(offsetof(RuinRec, nPrizeArg) == 156);
static_assert(offsetof(RuinRec, szPrize) == 157);
static_assert(offsetof(RuinRec, nPrizeData) == 166);
static_assert(offsetof(RuinRec, nFileIndex) == 182);

static_assert(sizeof(SiteRec) == 150);
static_assert(offsetof(SiteRec, szDesc) == 20);
static_assert(offsetof(SiteRec, nType) == 148);
static_assert(offsetof(SiteRec, bRazed) == 149);

static_assert(sizeof(RuinTypeRec) == 10);
static_assert(offsetof(RuinTypeRec, nPictureKind) == 9);

static_assert(sizeof(SiteTypeRec) == 46);
static_assert(offsetof(SiteTypeRec, szName) == 16);
static_assert(offsetof(SiteTypeRec, Bonus) == 26);
static_assert(offsetof(SiteTypeRec, bRazable) == 42);
static_assert(offsetof(SiteTypeRec, bCellFlag4) == 43);
static_assert(offsetof(SiteTypeRec, bCellFlag5) == 44);

static_assert(sizeof(GuardianRec) == 18);
static_assert(offsetof(GuardianRec, nStrength) == 16);
