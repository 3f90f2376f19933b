#pragma once
// A city of the map; it covers 2 x 2 cells from its top-left cell.

#include <cstddef>
#include <cstdint>

inline constexpr int kMaxCities = 80;
inline constexpr int kCityProdSlots = 4;
inline constexpr int kCitySets = 4;

#pragma pack(push, 1)
struct CityRec {
    int16_t nX; // left cell
    int16_t nY; // top cell
    char szName[32];
    char szDesc[128];
    uint8_t nLevel;   // 0 razed, else 1-3
    uint8_t nOwner;   // 8 neutral
    uint8_t nCitySet; // 0-3
    uint8_t nIncome;
    uint8_t nManaKind; // 0 none, 1 white, 2 grey, 3 black
    uint8_t nMana;
    char szProd[kCityProdSlots][9];
    uint8_t bProdFlag[kCityProdSlots]; // the slot's name resolved to an army type
    uint8_t nSlots;
    uint8_t nSlotType[kCityProdSlots]; // army type slot per resolved production slot
    int8_t nCurSlot;
    uint8_t nTurnsLeft;
    uint8_t bVectorOn; // vectoring switch
    int8_t nVectorTo;  // -1 none
    uint8_t byUnused219;
};
#pragma pack(pop)

static_assert(sizeof(CityRec) == 220);
static_assert(offsetof(CityRec, szName) == 4);
static_assert(offsetof(CityRec, szDesc) == 36);
static_assert(offsetof(CityRec, nLevel) == 164);
static_assert(offsetof(CityRec, nOwner) == 165);
static_assert(offsetof(CityRec, nCitySet) == 166);
static_assert(offsetof(CityRec, nMana) == 169);
static_assert(offsetof(CityRec, szProd) == 170);
static_assert(offsetof(CityRec, bProdFlag) == 206);
static_assert(offsetof(CityRec, nSlots) == 210);
static_assert(offsetof(CityRec, nSlotType) == 211);
static_assert(offsetof(CityRec, nCurSlot) == 215);
static_assert(offsetof(CityRec, nTurnsLeft) == 216);
static_assert(offsetof(CityRec, bVectorOn) == 217);
static_assert(offsetof(CityRec, nVectorTo) == 218);
