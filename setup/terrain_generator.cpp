/*
 * Builds a random map's terrain in a temporary work block and copies the result into the map's
 * cells at the end. generateRandomTerrain clamps the parameters, rolls the feature counts into the
 * block and publishes it through gTerrainWork, where the steps find it without being passed it.
 * The steps run in a fixed order, land first, then the heights on it, then what depends on both.
 * The working size comes from gMapHeader, so setRandomMapHeader has to run before the generator
 * when a new size is chosen.
 */
#include "setup/terrain_generator.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "setup/terrain_work.h"
#include "world/map_records.h"

namespace {
constexpr const char* kSiteFormatText[kSiteFormats] = {"Port %s",  "%s Mine",   "%s Field", "%s Altar",
                                                       "%s Smith", "%s Stable", "Sir %s",   "%s Mine"};

// An empty std::function throws when called, so the default progress argument is tested here.
void post(const TerrainProgress& progress, uint16_t percent) {
    if (progress) progress(percent);
}

// Each region is shaped and filled on its own. Halves are integer halves, so an odd height of 101
// gives rows 0-49 and 50-99, and row 100 stays the water it was cleared to.
void shapeLandmasses() {
    const int w = gTerrainWidth;
    const int h = gTerrainHeight;
    switch (gTerrainWork->nLandmasses) {
    case 0:
    case 1:
        shapeLandmass(0, 0, w, h);
        break;
    case 2:
        shapeLandmass(0, 0, w, h / 2);
        shapeLandmass(0, h / 2, w, h / 2);
        break;
    case 3:
        // Rolls 1-49 put the two small landmasses in the lower half, the others put them in the
        // upper half.
        if (rollTerrain(1, 100, 0) < 50) {
            shapeLandmass(0, h / 2, w / 2, h / 2);
            shapeLandmass(w / 2, h / 2, w / 2, h / 2);
            shapeLandmass(0, 0, w, h / 2);
        } else {
            shapeLandmass(0, 0, w / 2, h / 2);
            shapeLandmass(w / 2, 0, w / 2, h / 2);
            shapeLandmass(0, h / 2, w, h / 2);
        }
        break;
    default:
        shapeLandmass(0, 0, w / 2, h / 2);
        shapeLandmass(w / 2, 0, w / 2, h / 2);
        shapeLandmass(0, h / 2, w / 2, h / 2);
        shapeLandmass(w / 2, h / 2, w / 2, h / 2);
        break;
    }
}

void generateTerrainSteps(const TerrainProgress& progress) {
    TerrainWork& t = *gTerrainWork;
    post(progress, 0);
    std::memset(t.byClass, kClassWater, sizeof(t.byClass));
    std::memset(t.byForest, 0, sizeof(t.byForest));
    // Clockwise from straight up, with y growing downwards. Code that turns a heading by adding to
    // its index modulo 8 depends on this order.
    constexpr TerrainPoint kDir8[8] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
    // The inward diagonal of each corner, in the order shapeLandmass numbers them: top left, top
    // right, bottom right, bottom left. Both tables must be in the block before the first landmass
    // is shaped.
    constexpr TerrainPoint kCornerDir[4] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    std::memcpy(t.dir8, kDir8, sizeof(kDir8));
    std::memcpy(t.cornerDir, kCornerDir, sizeof(kCornerDir));
    shapeLandmasses();
    post(progress, 10);
    raiseMountains();
    post(progress, 20);
    cutPassesAndValleys();
    post(progress, 30);
    carveRivers();
    post(progress, 40);
    plantForests();
    post(progress, 50);
    placeMarshes();
    post(progress, 60);
}

void writeMapCells() {
    for (int x = 0; x < gTerrainWidth; ++x) {
        for (int y = 0; y < gTerrainHeight; ++y) {
            MapCell* cell = mapCellAt(x, y);
            if (cell == nullptr) continue;
            const uint8_t c = gTerrainWork->byClass[x][y];
            // Classes 0-5 are stored unchanged and any higher one as 10, whose entry in categories
            // stays 0 from the fill.
            const uint16_t kind = c < 6 ? c : 10;
            cellFeature.set(*cell, 0);
            cellTerrain.set(*cell, kind);
            cellVariant.set(*cell, kind != 0 ? 9 : 0);
            cellHasOverlay.set(*cell, 0);
            if (gTerrainWork->byForest[x][y] != 0) {
                cellHasOverlay.set(*cell, 1);
                cell->wOverlay = 72;
            }
        }
    }
}

// Clears the run's block whichever way the generator leaves.
struct WorkScope {
    // Declared after the owning pointer, so it is destroyed first and gTerrainWork is cleared
    // before the block is freed, even when the progress callback throws.
    explicit WorkScope(TerrainWork* w) { gTerrainWork = w; }
    ~WorkScope() { gTerrainWork = nullptr; }
    WorkScope(const WorkScope&) = delete;
    WorkScope& operator=(const WorkScope&) = delete;
};
} // namespace

// Both output tables are filled before the allocation, so they are complete even when this returns
// false; the map cells are untouched then.
bool generateRandomTerrain(const RandomMapParams& params, TerrainCategories& categories,
                           SiteFormats& siteFormats, const TerrainProgress& progress) {
    categories.fill(0);
    constexpr uint16_t kCategoryOfClass[6] = {3, 1, 2, 3, 0, 3};
    for (int k = 0; k < 6; ++k) categories[k] = kCategoryOfClass[k];
    for (int i = 0; i < kSiteFormats; ++i) {
        siteFormats[i].fill('\0');
        // Copying at most size - 1 characters into a zeroed array keeps the terminator.
        std::strncpy(siteFormats[i].data(), kSiteFormatText[i], siteFormats[i].size() - 1);
    }
    const std::unique_ptr<TerrainWork> block(new (std::nothrow) TerrainWork{});
    if (!block) return false;
    const WorkScope scope(block.get());
    // The class grid has fixed dimensions; on a larger map the cells beyond them are not written.
    gTerrainWidth = std::min<int>(gMapHeader.nWidth, kTerrainMaxWidth);
    gTerrainHeight = std::min<int>(gMapHeader.nHeight, kTerrainMaxHeight);
    TerrainWork& t = *block;
    t.nCities = params.nCities;
    t.nRuins = params.nRuins;
    t.nSites = params.nSites;
    t.nLandmasses = std::min<uint16_t>(params.nLandmasses, kRandomMapLayouts - 1);
    const int size = std::min<int>(params.nSize, kRandomMapSizes - 1);
    // The order of these rolls is part of the result: moving one changes which dice every later
    // step receives.
    t.nForestPercent = static_cast<uint16_t>(rollTerrain(1, 20, 2));
    t.nHills = static_cast<uint16_t>(rollTerrain(2, size, 1));
    t.nMountains = static_cast<uint16_t>(rollTerrain(2, size, 3));
    t.nWideRivers = static_cast<uint16_t>(rollTerrain(1, size, 0));
    t.nRivers = static_cast<uint16_t>(rollTerrain(1, size, 2));
    t.nPasses = static_cast<uint16_t>(rollTerrain(2, size, 1));
    t.nValleys = static_cast<uint16_t>(rollTerrain(2, size, 1));
    for (uint16_t& n : t.nEdgePoints) n = static_cast<uint16_t>(rollTerrain(2, size, 4));
    t.bPreview = params.bPreview;
    generateTerrainSteps(progress);
    writeMapCells();
    return true;
}

void setRandomMapHeader(uint16_t size, int16_t& previewX, int16_t& previewY) {
    const RandomMapSize& s = kRandomMapSizeTable[std::min<int>(size, kRandomMapSizes - 1)];
    gMapHeader = {s.nWidth, s.nHeight, s.nStride, s.nShift, static_cast<int16_t>(s.nStride * s.nHeight),
                  100,      125,       {0, 0}};
    previewX = s.nPreviewX;
    previewY = s.nPreviewY;
}
