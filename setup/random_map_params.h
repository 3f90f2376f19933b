#pragma once
// The choices of a random map and the tables of the sizes and terrain sets they index.

#include <array>
#include <cstdint>

#pragma pack(push, 1)
struct RandomMapParams {
    char szName[9];   // scenario folder name, [A-Za-z0-9_-] only
    uint8_t bPreview; // draw the land while it is generated
    uint16_t nSeed;
    uint16_t nTerrainSet; // row of gRandomTerrainSets
    uint16_t nSize;       // 0-5
    uint16_t nCities;
    uint16_t nRuins;
    uint16_t nSites;
    uint16_t nLandmasses; // layout 0-4
    uint16_t nProgress;   // percent
};

struct RandomTerrainSetRec {
    char szName[9];
    uint8_t bMultiLand; // the landmass layout applies to the set
    uint16_t nId;       // generator of the set
};

struct RandomMapRange {
    uint16_t nMin;
    uint16_t nMax;
};

struct RandomMapRangeRec {
    RandomMapRange cities;
    RandomMapRange ruins;
    RandomMapRange sites;
    RandomMapRange landmasses;
};
#pragma pack(pop)

static_assert(sizeof(RandomMapParams) == 26);
static_assert(sizeof(RandomTerrainSetRec) == 12);
static_assert(sizeof(RandomMapRangeRec) == 16);

// Map dimensions of a size and the live preview's origin inside its 128 x 160 area.
struct RandomMapSize {
    int16_t nWidth;
    int16_t nHeight;
    int16_t nStride;
    int16_t nShift;
    int16_t nPreviewX;
    int16_t nPreviewY;
};

inline constexpr int kRandomMapSizes = 6;
inline constexpr int kRandomMapLayouts = 5;

inline constexpr std::array<RandomMapSize, kRandomMapSizes> kRandomMapSizeTable{{
    {32, 40, 32, 5, 48, 60},
    {40, 50, 64, 6, 44, 55},
    {60, 75, 64, 6, 34, 42},
    {80, 100, 128, 7, 24, 30},
    {100, 125, 128, 7, 14, 17},
    {128, 160, 128, 7, 0, 0},
}};

inline constexpr std::array<RandomMapRangeRec, kRandomMapSizes> gRandomMapRanges{{
    {{8, 15}, {0, 10}, {0, 15}, {0, 1}},
    {{10, 25}, {0, 15}, {0, 20}, {0, 1}},
    {{15, 35}, {0, 20}, {0, 25}, {0, 1}},
    {{25, 50}, {0, 30}, {0, 35}, {0, 2}},
    {{30, 65}, {0, 40}, {0, 45}, {0, 2}},
    {{40, 80}, {0, 50}, {0, 50}, {0, 4}},
}};

inline constexpr std::array<RandomTerrainSetRec, 1> gRandomTerrainSets{{{"GRASS", 1, 0}}};
