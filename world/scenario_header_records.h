// SCENARIO.DAT and SIDES.DAT of a scenario folder: the compiler writes them, the set-up screens
// read them.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
// SCENARIO.DAT, one record; every byte not named is 0.
struct ScenarioFileRec {
    uint8_t byUnused0[44];
    char szFolder[12];       // the scenario's folder name
    char szTitle[32];        // shown in the scenario lists
    char szSubtitle[32];     // second line of the scenario summary
    char szDescription[256]; // the summary's text
};

// SIDES.DAT: nine of these, sides 0-7 and the neutral side.
struct SidesFileRec {
    uint8_t bInGame;
    char szName[32];
    char szLongName[128];
    char szShield[3][9];
    uint8_t byUnused188[9];
    char szBase[9];
    uint16_t nStackMax;
    uint8_t byUnused208[2];
    uint16_t nManaKind;
    uint16_t nManaMax;
    uint16_t nMana;
    uint16_t nController; // 0xFFFF a person; 0-2 computer levels; 3 off
    uint8_t byUnused218[2];
    uint32_t nGold;
    uint8_t bHireAllies;
    uint8_t bSellItems;
    uint8_t bStartHero;
    uint8_t bStrengthBonus;
    char szArmySet[32];
    char szArmyType[8][9];
    char szAllyType[4][9];
    char szSpecialType[3][9];
    char szExtraType[9];
    char szHeroClass[4][9];
    char szFlag[9];
    uint8_t byUnused449[3];
};
#pragma pack(pop)

static_assert(sizeof(ScenarioFileRec) == 376);
static_assert(offsetof(ScenarioFileRec, szFolder) == 44);
static_assert(offsetof(ScenarioFileRec, szTitle) == 56);
static_assert(offsetof(ScenarioFileRec, szSubtitle) == 88);
static_assert(offsetof(ScenarioFileRec, szDescription) == 120);

static_assert(sizeof(SidesFileRec) == 452);
static_assert(offsetof(SidesFileRec, szLongName) == 33);
static_assert(offsetof(SidesFileRec, szShield) == 161);
static_assert(offsetof(SidesFileRec, szBase) == 197);
static_assert(offsetof(SidesFileRec, nStackMax) == 206);
static_assert(offsetof(SidesFileRec, nManaKind) == 210);
static_assert(offsetof(SidesFileRec, nController) == 216);
static_assert(offsetof(SidesFileRec, nGold) == 220);
static_assert(offsetof(SidesFileRec, bHireAllies) == 224);
static_assert(offsetof(SidesFileRec, bStrengthBonus) == 227);
static_assert(offsetof(SidesFileRec, szArmySet) == 228);
static_assert(offsetof(SidesFileRec, szArmyType) == 260);
static_assert(offsetof(SidesFileRec, szAllyType) == 332);
static_assert(offsetof(SidesFileRec, szSpecialType) == 368);
static_assert(offsetof(SidesFileRec, szExtraType) == 395);
static_assert(offsetof(SidesFileRec, szHeroClass) == 404);
static_assert(offsetof(SidesFileRec, szFlag) == 440);
