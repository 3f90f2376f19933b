// Building one scenario folder from data/scenarios/<name>/: the parts share what was read so far.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "tools/data/data_step.h"
#include "tools/data/source_parser.h"
#include "tools/data/terrain_sources.h"
#include "world/army_type_records.h"
#include "world/map_records.h"
#include "world/side_records.h"

namespace dv3data {

struct ScenarioBuild {
    ScenarioBuild(const DataContext& context, std::filesystem::path folder)
        : ctx(context), source(std::move(folder)) {}

    const DataContext& ctx;
    std::filesystem::path source; // data/scenarios/<name>/
    std::filesystem::path out;    // SCENARIO/<NAME>/
    std::string sName;            // the folder name
    const TerrainSetSource* terrain = nullptr;
    const TerrainSources* terrains = nullptr;

    // From the scenario description.
    std::vector<std::string> ruinTypes, siteTypes, citySets, guardians;
    // From the sides, with the army types of each read back from ARMY\.
    SideRec side[kSides]{};
    ArmyTypeRec armyType[kSides][kArmyTypeSlots]{};
    std::vector<std::string> heroClass[kPlayingSides];

    // The map, once read.
    MapHeaderRec header{};
    std::vector<MapCell> cells;
    // Places, by name (for CITY.INI, ITEM.INI and checks).
    std::vector<std::string> cityNames, ruinNames, heroNames;
    struct Spot {
        int x, y, w, h;
        std::string what;
    };
    std::vector<Spot> taken; // cells of cities, ruins and sites

    // Reads data/scenarios/<name>/<file> (a missing optional file gives no records).
    bool readFile(const char* file, SourceFile& out, bool required) const;
    // Class (TerrainClass) of terrain kind `index` of the set.
    unsigned terrainClass(unsigned index) const {
        return index < kMaxTerrains ? terrain->rec.nClass[index] : unsigned{TERRAIN_COST_SEVEN};
    }
    // The cell of (x, y), or null off the map.
    MapCell* cell(int x, int y);
    // Reports a place that is off the map, on a cell nobody may stand on, or on another place.
    bool placeAt(FieldReader& f, const char* key, int x, int y, int w, int h, const std::string& what,
                 bool onWaterOk);
    // The slot below `endSlot` of a side's army type named exactly so, or -1.
    int typeSlot(int sideIndex, const std::string& file, int endSlot) const;
};

// The parts, in the order they run.
bool buildScenarioHeader(ScenarioBuild& b);        // SCENARIO.DAT, MISC.DAT, TERRAIN.DAT
bool buildScenarioSides(ScenarioBuild& b);         // SIDES.DAT and the side flags
bool buildScenarioMap(ScenarioBuild& b);           // MAP.DAT and AREA.DAT
bool buildScenarioPlaces(ScenarioBuild& b);        // CITY.DAT, CITY.INI, RUIN.DAT, SITE.DAT
bool buildScenarioStarts(ScenarioBuild& b);        // HERO.INI, ARMY.INI, DIPLOM.INI, ITEM.DAT, ITEM.INI
bool buildScenarioTexts(ScenarioBuild& b);         // name rules, RESIGN.TXT, INTRO.TXT
bool buildScenarioStratPictures(ScenarioBuild& b); // STRAT_S.BMP, STRAT_L.BMP

} // namespace dv3data
