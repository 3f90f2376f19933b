#pragma once
// A side of the game: sides 0-7 play, side 8 is neutral.

#include <cstddef>
#include <cstdint>

inline constexpr int kSides = 9; // 8 playing sides and the neutral side
inline constexpr int kPlayingSides = 8;
inline constexpr int kNeutralSide = 8;
inline constexpr uint16_t kControllerPerson = 0xFFFF;
inline constexpr uint16_t kControllerOff = 3;

#pragma pack(push, 1)
struct SideRec {
    uint8_t bInGame;
    uint8_t bAlive;
    uint8_t bWatch;
    uint8_t nPlayer; // network player that plays it
    char szName[32];
    char szLongName[128];
    char szShield[3][9]; // "EMPTY" none
    uint8_t byUnused191[9];
    char szBase[10]; // base name of picture and advisor files
    uint16_t nStackMax;
    uint16_t wUnused212; // 0xFFFF after set-up
    int16_t nManaKind;
    uint16_t nManaMax;
    int16_t nMana;
    uint16_t nController; // 0xFFFF person; 0-2 computer levels 1-3; 3 off
    uint16_t wUnused222;
    int32_t nGold; // at most 32,000
    uint8_t bHireAllies;
    uint8_t bHeroCommand; // one further hero menu command (heroes may sell items)
    uint8_t bStartHero;
    uint8_t bStrengthBonus;
    uint8_t bBankrupt;
    uint8_t byUnused233;
    uint16_t nColour;
    uint16_t nColour2;
    int16_t nCapital; // -1 none
    int16_t nHomeCity;
    char szArmySet[32];       // title of the type names below
    char szArmyType[8][9];    // slots 0-7
    char szAllyType[4][9];    // slots 8-11
    char szSpecialType[3][9]; // slots 12-14
    char szExtraType[9];      // slot 15
    char szHeroClass[4][9];
    uint16_t nArmyOrder[17]; // priority per type slot, 16 = hero
    uint8_t bMapRevealed;
    char szFlag[9];
    uint16_t nManaTotal;
};
#pragma pack(pop)

static_assert(sizeof(SideRec) == 500);
static_assert(offsetof(SideRec, szName) == 4);
static_assert(offsetof(SideRec, szLongName) == 36);
static_assert(offsetof(SideRec, szShield) == 164);
static_assert(offsetof(SideRec, szBase) == 200);
static_assert(offsetof(SideRec, nStackMax) == 210);
static_assert(offsetof(SideRec, nManaKind) == 214);
static_assert(offsetof(SideRec, nManaMax) == 216);
static_assert(offsetof(SideRec, nMana) == 218);
static_assert(offsetof(SideRec, nController) == 220);
static_assert(offsetof(SideRec, nGold) == 224);
static_assert(offsetof(SideRec, bHireAllies) == 228);
static_assert(offsetof(SideRec, bBankrupt) == 232);
static_assert(offsetof(SideRec, nColour) == 234);
static_assert(offsetof(SideRec, nCapital) == 238);
static_assert(offsetof(SideRec, nHomeCity) == 240);
static_assert(offsetof(SideRec, szArmySet) == 242);
static_assert(offsetof(SideRec, szArmyType) == 274);
static_assert(offsetof(SideRec, szAllyType) == 346);
static_assert(offsetof(SideRec, szSpecialType) == 382);
static_assert(offsetof(SideRec, szExtraType) == 409);
static_assert(offsetof(SideRec, szHeroClass) == 418);
static_assert(offsetof(SideRec, nArmyOrder) == 454);
static_assert(offsetof(SideRec, bMapRevealed) == 488);
static_assert(offsetof(SideRec, szFlag) == 489);
static_assert(offsetof(SideRec, nManaTotal) == 498);
