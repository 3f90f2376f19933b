#pragma once
// The map beside g: its header, the cells and the terrain set.

#include <cstddef>
#include <cstdint>

#include "world/packed_bits.h"

inline constexpr int kMapMaxWidth = 128;
inline constexpr int kMapMaxHeight = 160;
inline constexpr int kMapMaxCells = 20480;
inline constexpr int kMaxTerrains = 22;
inline constexpr int kMaxExtraTerrains = 2;
inline constexpr int kMaxOverlays = 4;
inline constexpr int kBonusTerrains = 3;
inline constexpr unsigned kNoArea = 255;
inline constexpr unsigned kNoOwner = 8;

enum FeatureKind : uint8_t {
    FEATURE_NONE = 0,
    FEATURE_ROAD = 1, // road or bridge
    FEATURE_RUIN = 2,
    FEATURE_CITY = 3,
    FEATURE_SITE = 4,
    FEATURE_OTHER = 5,
};

enum TerrainClass : uint16_t {
    TERRAIN_LAND = 0,
    TERRAIN_WATER = 1,
    TERRAIN_MOVE_FIRST = 2,  // first special move class
    TERRAIN_MOVE_SECOND = 3, // second special move class
    TERRAIN_COST_ZERO = 4,   // move cost forced to 0
    TERRAIN_COST_SEVEN = 5,  // move cost forced to 7
};

#pragma pack(push, 1)
struct MapHeaderRec {
    int16_t nWidth;  // at most 128
    int16_t nHeight; // at most 160
    int16_t nStride; // power of two, at least the width
    int16_t nShift;  // log2 of the stride
    int16_t nCells;  // stride x height, at most 20,480
    int16_t nStratW; // strategic map pixels (100)
    int16_t nStratH; // (125)
    int16_t nReserved[2];
};

struct MapCell {
    uint16_t wTerrain;
    uint16_t wFeature;
    uint8_t bySeenBy; // bit per side: explored by that side
    uint8_t reserved;
    uint16_t wOverlay;
    uint16_t wCity; // feature data, by feature kind
};

// One "%s.TER" file byte for byte.
struct TerrainRec {
    char szName[16];
    char szImage[9];
    char szVariant[9]; // further name used by the random map terrain variants
    char szAlias1[9];  // bonus-terrain names that match this terrain in battle
    char szAlias2[9];
    uint16_t nMoveCost;
    uint16_t nClass; // TerrainClass
    uint8_t byUnused56[32];
};

struct TerrainSetRec {
    int16_t nTerrain; // at most 22
    int16_t nExtra;   // at most 2
    int16_t nOverlay; // at most 4
    TerrainRec Terrain[kMaxTerrains];
    TerrainRec Extra[kMaxExtraTerrains];
    TerrainRec Special;
    TerrainRec Overlay[kMaxOverlays];
    char szBonusTerrain[kBonusTerrains][9];
    char szBonusText[kBonusTerrains][32];
    char szIcon[3][9];
    uint8_t bWoodsFirst;  // "WOODS"/"FOREST" and overlay cells count as the first move class
    uint8_t bWoodsSecond; // ... as the second move class
};
#pragma pack(pop)

static_assert(sizeof(MapHeaderRec) == 18);
static_assert(offsetof(MapHeaderRec, nHeight) == 2);
static_assert(offsetof(MapHeaderRec, nStride) == 4);
static_assert(offsetof(MapHeaderRec, nShift) == 6);
static_assert(offsetof(MapHeaderRec, nCells) == 8);
static_assert(offsetof(MapHeaderRec, nStratW) == 10);
static_assert(offsetof(MapHeaderRec, nStratH) == 12);
static_assert(offsetof(MapHeaderRec, nReserved) == 14);

static_assert(sizeof(MapCell) == 10);
static_assert(offsetof(MapCell, wFeature) == 2);
static_assert(offsetof(MapCell, bySeenBy) == 4);
static_assert(offsetof(MapCell, wOverlay) == 6);
static_assert(offsetof(MapCell, wCity) == 8);

static_assert(sizeof(TerrainRec) == 88);
static_assert(offsetof(TerrainRec, szImage) == 16);
static_assert(offsetof(TerrainRec, szVariant) == 25);
static_assert(offsetof(TerrainRec, szAlias1) == 34);
static_assert(offsetof(TerrainRec, szAlias2) == 43);
static_assert(offsetof(TerrainRec, nMoveCost) == 52);
static_assert(offsetof(TerrainRec, nClass) == 54);

static_assert(sizeof(TerrainSetRec) == 2710);
static_assert(offsetof(TerrainSetRec, Terrain) == 6);
static_assert(offsetof(TerrainSetRec, Extra) == 1942);
static_assert(offsetof(TerrainSetRec, Special) == 2118);
static_assert(offsetof(TerrainSetRec, Overlay) == 2206);
static_assert(offsetof(TerrainSetRec, szBonusTerrain) == 2558);
static_assert(offsetof(TerrainSetRec, szBonusText) == 2585);
static_assert(offsetof(TerrainSetRec, szIcon) == 2681);
static_assert(offsetof(TerrainSetRec, bWoodsFirst) == 2708);
static_assert(offsetof(TerrainSetRec, bWoodsSecond) == 2709);

// wTerrain
inline constexpr auto cellTerrain = DV3_BITS(MapCell, wTerrain, 0, 5); // index into gTerrainSet.Terrain
inline constexpr auto cellVariant = DV3_BITS(MapCell, wTerrain, 5, 5);
inline constexpr auto cellOwner = DV3_BITS(MapCell, wTerrain, 10, 4); // of what stands here, 8 none
inline constexpr auto cellPort = DV3_BITS(MapCell, wTerrain, 14, 1);  // a working port
inline constexpr auto cellArmy = DV3_BITS(MapCell, wTerrain, 15, 1);  // an army stands here
// wFeature
inline constexpr auto cellArea = DV3_BITS(MapCell, wFeature, 0, 8);          // 255 none
inline constexpr auto cellFeature = DV3_BITS(MapCell, wFeature, 8, 3);       // FeatureKind
inline constexpr auto cellExplored = DV3_BITS(MapCell, wFeature, 11, 1);     // by the side shown here
inline constexpr auto cellViewExplored = DV3_BITS(MapCell, wFeature, 12, 1); // in the view being shown
inline constexpr auto cellFog = DV3_BITS(MapCell, wFeature, 13, 1);
inline constexpr auto cellHasOverlay = DV3_BITS(MapCell, wFeature, 14, 1);
// wOverlay: the record index, and the renderer's sheet column and row beside it
inline constexpr auto cellOverlay = DV3_BITS(MapCell, wOverlay, 0, 3); // index into gTerrainSet.Overlay
inline constexpr auto cellOverlayColumn = DV3_BITS(MapCell, wOverlay, 3, 3);
inline constexpr auto cellOverlayRow = DV3_BITS(MapCell, wOverlay, 6, 2);
// wCity on a city's four cells
inline constexpr auto cityCellCorner = DV3_BITS(MapCell, wCity, 0, 3); // 0 TL, 1 TR, 2 BL, 3 BR
inline constexpr auto cityCellOwner = DV3_BITS(MapCell, wCity, 3, 4);
inline constexpr auto cityCellRazed = DV3_BITS(MapCell, wCity, 7, 1);
inline constexpr auto cityCellLevel = DV3_BITS(MapCell, wCity, 8, 2);
inline constexpr auto cityCellSet = DV3_BITS(MapCell, wCity, 10, 2);
// wCity on a ruin's cell
inline constexpr auto ruinCellKnownBy = DV3_BITS(MapCell, wCity, 0, 8);
inline constexpr auto ruinCellExplored = DV3_BITS(MapCell, wCity, 8, 1); // cleared at set-up
inline constexpr auto ruinCellType = DV3_BITS(MapCell, wCity, 9, 3);
// wCity on a site's cell
inline constexpr auto siteCellType = DV3_BITS(MapCell, wCity, 0, 3);
inline constexpr auto siteCellRazed = DV3_BITS(MapCell, wCity, 3, 1);
inline constexpr auto siteCellFlag4 = DV3_BITS(MapCell, wCity, 4, 1);
inline constexpr auto siteCellFlag5 = DV3_BITS(MapCell, wCity, 5, 1);
// wCity on a road cell
inline constexpr auto roadCellTileSet = DV3_BITS(MapCell, wCity, 0, 4); // 0 plain, 1 diagonal
inline constexpr auto roadCellBridge = DV3_BITS(MapCell, wCity, 4, 1);
inline constexpr auto roadCellTile = DV3_BITS(MapCell, wCity, 5, 5);

extern MapHeaderRec gMapHeader;
extern MapCell gMapCell[kMapMaxCells];
extern TerrainSetRec gTerrainSet;

// True when (x, y) lies on the map of gMapHeader.
inline bool mapInBounds(int x, int y) {
    return x >= 0 && y >= 0 && x < gMapHeader.nWidth && y < gMapHeader.nHeight;
}

// The cell of (x, y): entry (y << nShift) + x. Null off the map or outside the cell table, so a
// header that was never checked cannot lead a caller out of gMapCell.
inline MapCell* mapCellAt(int x, int y) {
    if (!mapInBounds(x, y) || gMapHeader.nShift < 0 || gMapHeader.nShift > 14) return nullptr;
    const long index = (static_cast<long>(y) << gMapHeader.nShift) + x;
    return index < kMapMaxCells ? &gMapCell[index] : nullptr;
}
