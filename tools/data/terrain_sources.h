// data/terrain/: the terrain records ("%s.TER") with the look of their pictures, and the terrain
// sets a scenario's TERRAIN.DAT is made from.
#pragma once
#include <string>
#include <vector>

#include "tools/data/art_palette.h"
#include "tools/data/data_step.h"
#include "world/map_records.h"
#include "world/scenario_file_records.h"

namespace dv3data {

// How a terrain record's picture is drawn.
enum TerrainArt {
    ART_LAND,      // plain ground, 32 variants
    ART_SEA,       // water: corner tiles in four frames of waves
    ART_HILLS,     // corner tiles with mounds
    ART_MARSH,     // corner tiles with pools and reeds
    ART_RIFT,      // corner tiles of cracked, glowing ground
    ART_PEAKS,     // corner tiles of snow-capped peaks
    ART_DUNES,     // corner tiles of rippled sand
    ART_SNOW,      // corner tiles of snow and ice
    ART_ROADS,     // road and bridge tiles over transparent ground
    ART_DIAGONALS, // diagonal road tiles
    ART_FOREST,    // forest overlay: corner tiles of trees over transparent ground
    ART_LANDMARKS, // sheet of standing stones, cairns and the like
    ART_RIVER,     // water one cell wide: channels, springs, bends and mouths in four frames of waves
};

struct TerrainSource {
    std::string sFile; // the ".TER" base name
    TerrainRec rec{};
    TerrainArt nArt = ART_LAND;
    Rgb8 colour{};
    std::string sShore; // the land kind its edges show, when not the base ground
    int nLine = 0;
    std::string sWhere;
};

struct TerrainSetSource {
    std::string sName;
    TerrainFileRec rec{};     // TERRAIN.DAT, classes from the terrain records
    std::string sBonusArt[3]; // terrain record whose look each bonus terrain picture takes
    int nLine = 0;
    std::string sWhere;
};

struct TerrainSources {
    std::vector<TerrainSource> terrains;
    std::vector<TerrainSetSource> sets;
    const TerrainSource* find(const std::string& file) const;
    const TerrainSetSource* findSet(const std::string& name) const;
};

// Reads and checks data/terrain/; false after printing what is wrong.
bool readTerrainSources(const DataContext& ctx, TerrainSources& out);

} // namespace dv3data
