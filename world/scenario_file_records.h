#pragma once
// Layouts of the scenario and type files as they lie on disc (little-endian, packed). The readers
// of world/ and the data compiler share them, so reader and writer cannot drift.

#include <cstddef>
#include <cstdint>

#include "world/bonus_record.h"
#include "world/ruin_site_records.h"

inline constexpr int kFileTerrains = 22;
inline constexpr int kFileExtras = 2;
inline constexpr int kFileOverlays = 4;
inline constexpr int kItemListAlways = 16;
inline constexpr int kItemListChance = 16;
inline constexpr int kItemListReserved = 8;
inline constexpr int kMaxNameRules = 10;

#pragma pack(push, 1)
// MISC.DAT, one record.
struct MiscFileRec {
    char szMoneyPrefix[6];
    char szMoneySuffix[6];
    int16_t nBonusCap; // 5 or more is stored as 5
    char szRuinType[8][9];
    char szSiteType[8][9];
    GuardianRec Guardian[8];
    uint8_t byUnused302[9];
    char szCitySet[4][9];
    uint8_t byUnused347;
};

// TERRAIN.DAT, one record.
struct TerrainFileRec {
    int16_t nTerrain; // at most 22
    int16_t nExtra;   // at most 2
    int16_t nOverlay; // at most 4
    char szTerrain[kFileTerrains][9];
    uint16_t nClass[kFileTerrains]; // replaces TerrainRec.nClass of each type
    char szExtra[kFileExtras][9];
    char szOverlay[kFileOverlays][9];
    char szBonusTerrain[3][9];
    char szBonusText[3][32];
    char szIcon[3][9];
    char szSpecial[9];
    uint8_t byUnused461[45];
    uint8_t bWoodsFirst;
    uint8_t bWoodsSecond;
};

// "%s.CIT": the level names of one city set.
struct CitySetFileRec {
    char szLevel[4][20];
};

// CITY.DAT: u16 count, then these.
struct CityFileRec {
    char szName[32];
    char szDesc[128];
    int16_t nPresence; // percent; 100 or more always present
    int16_t nX;
    int16_t nY;
    uint8_t nLevel;
    uint8_t nIncome;
    uint8_t nManaKind;
    uint8_t nMana;
    char szProd[4][9];
    uint8_t nCitySet;
    uint8_t byUnused207;
};

// CITY.INI: two sections (capitals, then further starting cities), each a u16 count and these.
struct CityIniRec {
    int16_t nPresence;
    int16_t nSide;
    char szName[32];
    char szProd[4][9];
};

// RUIN.DAT: u16 count, then these.
struct RuinFileRec {
    char szName[16];
    char szDesc[128];
    uint8_t nType;
    uint8_t byUnused145;
    int16_t nPresence;
    int16_t nX;
    int16_t nY;
    int16_t nGuardian; // kind 0-7; -1 a random kind; -2 none
    uint8_t bMana;     // the prize may be mana crystals
    uint8_t bGold;
    uint8_t bItem;
    uint8_t bSage;
    uint8_t bAllies;
    uint8_t bNothing;
    uint8_t bySpells[3]; // defaults to the spells option; not read
    uint8_t bRich;
    uint8_t bUnusual;
    uint8_t byUnused165;
    BonusRec Unusual;   // effect of the unusual prize
    char szUnusual[10]; // its name (9 bytes used)
};

// SITE.DAT: u16 count, then these.
struct SiteFileRec {
    char szName[16];
    char szDesc[128];
    uint8_t nType;
    uint8_t byUnused145;
    int16_t nPresence;
    int16_t nX;
    int16_t nY;
    uint8_t bRazed;
    uint8_t byUnused153;
};

// HERO.INI: u16 count, then these.
struct HeroIniRec {
    int16_t nPresence;
    int16_t nX;
    int16_t nY;
    int16_t nSide;
    char szName[16];
    uint16_t nGender; // 0 male
    uint16_t nClass;  // 0-3
    uint16_t nLevel;
    uint16_t nExp;
    uint8_t bFlies;
    uint8_t bMoveBonus;
    BonusRec Bonus[10];
    int16_t nStrength; // below 1: the class's value
    int16_t nMoves;
    int16_t nHits;
    int16_t nView;
};

// ARMY.INI: u16 count, then these.
struct ArmyIniRec {
    int16_t nPresence;
    int16_t nX;
    int16_t nY;
    int16_t nCount;
    int16_t nSide;
    char szType[10]; // army type file name
};

// DIPLOM.INI: u16 count, then these.
struct DiplomIniRec {
    int16_t nPresence;
    int16_t nSideA;
    int16_t nSideB;
    int16_t nKind; // 0 a state by value (0 allied, 1 peace, 2 war, 3 deep war); 1 the bias
    int16_t nValue;
};

// ITEM.DAT, one record.
struct ItemListRec {
    int16_t nChance; // percent for each chance item
    char szAlways[kItemListAlways][9];
    char szChance[kItemListChance][9];
    char szReserved[kItemListReserved][9];
};

// ITEM.INI: u16 count, then these.
struct ItemIniRec {
    char szFile[9];
    uint8_t bOnMap;
    uint8_t bCarried;
    uint8_t bInRuin;
    int16_t nPresence;
    int16_t nX;
    int16_t nY;
    char szHolder[16]; // hero or ruin name
};

// "%s.SPL": one spell.
struct SpellDefRec {
    char szName[16];
    char szDesc[128];
    int16_t nCost; // mana
    BonusRec Effect[4];
};
#pragma pack(pop)

static_assert(sizeof(MiscFileRec) == 348);
static_assert(offsetof(MiscFileRec, nBonusCap) == 12);
static_assert(offsetof(MiscFileRec, szRuinType) == 14);
static_assert(offsetof(MiscFileRec, szSiteType) == 86);
static_assert(offsetof(MiscFileRec, Guardian) == 158);
static_assert(offsetof(MiscFileRec, szCitySet) == 311);

static_assert(sizeof(TerrainFileRec) == 508);
static_assert(offsetof(TerrainFileRec, szTerrain) == 6);
static_assert(offsetof(TerrainFileRec, nClass) == 204);
static_assert(offsetof(TerrainFileRec, szExtra) == 248);
static_assert(offsetof(TerrainFileRec, szOverlay) == 266);
static_assert(offsetof(TerrainFileRec, szBonusTerrain) == 302);
static_assert(offsetof(TerrainFileRec, szBonusText) == 329);
static_assert(offsetof(TerrainFileRec, szIcon) == 425);
static_assert(offsetof(TerrainFileRec, szSpecial) == 452);
static_assert(offsetof(TerrainFileRec, bWoodsFirst) == 506);
static_assert(offsetof(TerrainFileRec, bWoodsSecond) == 507);

static_assert(sizeof(CitySetFileRec) == 80);

static_assert(sizeof(CityFileRec) == 208);
static_assert(offsetof(CityFileRec, szDesc) == 32);
static_assert(offsetof(CityFileRec, nPresence) == 160);
static_assert(offsetof(CityFileRec, nX) == 162);
static_assert(offsetof(CityFileRec, nY) == 164);
static_assert(offsetof(CityFileRec, nLevel) == 166);
static_assert(offsetof(CityFileRec, nMana) == 169);
static_assert(offsetof(CityFileRec, szProd) == 170);
static_assert(offsetof(CityFileRec, nCitySet) == 206);

static_assert(sizeof(CityIniRec) == 72);
static_assert(offsetof(CityIniRec, nSide) == 2);
static_assert(offsetof(CityIniRec, szName) == 4);
static_assert(offsetof(CityIniRec, szProd) == 36);

static_assert(sizeof(RuinFileRec) == 192);
static_assert(offsetof(RuinFileRec, nType) == 144);
static_assert(offsetof(RuinFileRec, nPresence) == 146);
static_assert(offsetof(RuinFileRec, nX) == 148);
static_assert(offsetof(RuinFileRec, nY) == 150);
static_assert(offsetof(RuinFileRec, nGuardian) == 152);
static_assert(offsetof(RuinFileRec, bMana) == 154);
static_assert(offsetof(RuinFileRec, bNothing) == 159);
static_assert(offsetof(RuinFileRec, bySpells) == 160);
static_assert(offsetof(RuinFileRec, bRich) == 163);
static_assert(offsetof(RuinFileRec, bUnusual) == 164);
static_assert(offsetof(RuinFileRec, Unusual) == 166);
static_assert(offsetof(RuinFileRec, szUnusual) == 182);

static_assert(sizeof(SiteFileRec) == 154);
static_assert(offsetof(SiteFileRec, nType) == 144);
static_assert(offsetof(SiteFileRec, nPresence) == 146);
static_assert(offsetof(SiteFileRec, nX) == 148);
static_assert(offsetof(SiteFileRec, nY) == 150);
static_assert(offsetof(SiteFileRec, bRazed) == 152);

static_assert(sizeof(HeroIniRec) == 202);
static_assert(offsetof(HeroIniRec, nSide) == 6);
static_assert(offsetof(HeroIniRec, szName) == 8);
static_assert(offsetof(HeroIniRec, nGender) == 24);
static_assert(offsetof(HeroIniRec, nClass) == 26);
static_assert(offsetof(HeroIniRec, nLevel) == 28);
static_assert(offsetof(HeroIniRec, nExp) == 30);
static_assert(offsetof(HeroIniRec, bFlies) == 32);
static_assert(offsetof(HeroIniRec, bMoveBonus) == 33);
static_assert(offsetof(HeroIniRec, Bonus) == 34);
static_assert(offsetof(HeroIniRec, nStrength) == 194);
static_assert(offsetof(HeroIniRec, nView) == 200);

static_assert(sizeof(ArmyIniRec) == 20);
static_assert(offsetof(ArmyIniRec, nCount) == 6);
static_assert(offsetof(ArmyIniRec, nSide) == 8);
static_assert(offsetof(ArmyIniRec, szType) == 10);

static_assert(sizeof(DiplomIniRec) == 10);
static_assert(offsetof(DiplomIniRec, nSideB) == 4);
static_assert(offsetof(DiplomIniRec, nValue) == 8);

static_assert(sizeof(ItemListRec) == 362);
static_assert(offsetof(ItemListRec, szAlways) == 2);
static_assert(offsetof(ItemListRec, szChance) == 146);
static_assert(offsetof(ItemListRec, szReserved) == 290);

static_assert(sizeof(ItemIniRec) == 34);
static_assert(offsetof(ItemIniRec, bOnMap) == 9);
static_assert(offsetof(ItemIniRec, bInRuin) == 11);
static_assert(offsetof(ItemIniRec, nPresence) == 12);
static_assert(offsetof(ItemIniRec, nX) == 14);
static_assert(offsetof(ItemIniRec, szHolder) == 18);

static_assert(sizeof(SpellDefRec) == 210);
static_assert(offsetof(SpellDefRec, nCost) == 144);
static_assert(offsetof(SpellDefRec, Effect) == 146);
