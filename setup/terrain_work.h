#pragma once
// The random terrain generator's work block and the routines its steps share. Every draw comes
// from the shared dice in a fixed order, so one seed gives one map on every machine.

#include <cstdint>

// The generator's class of a cell; class c becomes terrain kind c at the end.
enum GenClass : uint8_t {
    kClassLand = 0,
    kClassWater = 1,
    kClassFill = 2, // only while a landmass is filled
    kClassHills = 3,
    kClassMountains = 4,
    kClassMarsh = 5,
};

struct TerrainPoint {
    int16_t x;
    int16_t y;
    bool operator==(const TerrainPoint&) const = default;
};

inline constexpr int kTerrainMaxWidth = 128;
inline constexpr int kTerrainMaxHeight = 160;
inline constexpr int kTerrainMaxPeaks = 60;
inline constexpr int kTerrainMaxEdgePoints = 20;

struct TerrainPeak {
    int16_t x;
    int16_t y;
    uint16_t nKind; // 1 hill, 2 mountain
    uint16_t nLinks;
    int16_t link[3];
};

struct TerrainWork {
    uint16_t nCities;
    uint16_t nRuins;
    uint16_t nSites;
    uint16_t nLandmasses;
    uint16_t nEdgePoints[4];
    uint16_t nMountains;
    uint16_t nHills;
    uint16_t nWideRivers;
    uint16_t nRivers;
    uint16_t nForestPercent;
    uint16_t nValleys;
    uint16_t nPasses;
    uint8_t bPreview;
    TerrainPoint corner[4];
    TerrainPoint edge[4][2];
    TerrainPoint cornerDir[4];
    TerrainPoint dir8[8];
    int16_t nPointCount[4];
    TerrainPoint point[4][kTerrainMaxEdgePoints];
    TerrainPoint edgeStart[4];
    TerrainPoint edgeEnd[4];
    int16_t nForestCount;
    int16_t nForestTarget;
    TerrainPeak peak[kTerrainMaxPeaks];
    int16_t nPeakCount;
    uint8_t byClass[kTerrainMaxWidth][kTerrainMaxHeight]; // [x][y]
    uint8_t byForest[kTerrainMaxWidth][kTerrainMaxHeight];
};

// The block of the run under way, its map size and the preview's screen origin.
extern TerrainWork* gTerrainWork;
extern int gTerrainWidth;
extern int gTerrainHeight;
extern TerrainPoint gPreviewOrigin;
// Where the page that shows the preview stands on the screen (its controls' shift on larger screens).
extern TerrainPoint gPreviewScreen;

// A cap on every "draw until a cell of a class" search; far above what any map needs.
inline constexpr int kTerrainDrawCap = 100000;

// 1dN + add from the shared dice; a die of fewer than one side gives its side count.
int rollTerrain(int count, int sides, int add);

TerrainPoint directionTowards(TerrainPoint a, TerrainPoint b);
int dirIndex(TerrainPoint d); // index in dir8, -1 for (0, 0)
int chebyshevDistance(TerrainPoint a, TerrainPoint b);
TerrainPoint clampPoint(TerrainPoint p, int x0, int y0, int w, int h);
TerrainPoint clampToMap(TerrainPoint p);
TerrainPoint turnDirection(TerrainPoint d);
int borderSide(TerrainPoint p);
bool touchesClass(int x, int y, int c);

struct TerrainRegion {
    int x;
    int y;
    int w;
    int h;
};
TerrainPoint jitterPoint(TerrainPoint p, int j, bool snap, TerrainRegion region);

uint8_t terrainClassAt(TerrainPoint p);
// Sets the class of a cell on the map and plots it on the live preview.
void setTerrainClass(int x, int y, uint8_t c);
void setTerrainForest(int x, int y);

inline TerrainPoint operator+(TerrainPoint a, TerrainPoint b) {
    return {static_cast<int16_t>(a.x + b.x), static_cast<int16_t>(a.y + b.y)};
}
inline TerrainPoint operator*(int k, TerrainPoint a) {
    return {static_cast<int16_t>(k * a.x), static_cast<int16_t>(k * a.y)};
}

// The steps of the generator, in the driver's order.
void shapeLandmass(int x, int y, int w, int h);
void fillLandmass(int x, int y, int w, int h);
void raiseMountains();
void drawRidge(TerrainPoint from, TerrainPoint to, int width, uint8_t cls);
void smoothMountains();
void ringMountainsWithHills();
void cutPassesAndValleys();
void cutPass(int mode);
void carveRivers();
void carveRiver(bool wide);
void smoothWater();
void plantForests();
void placeMarshes();
