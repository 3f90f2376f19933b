#pragma once
// Cities, capitals, ruins and sites of a random map, placed on the finished terrain into g's tables
// and written as the scenario's CITY.DAT, CITY.INI, RUIN.DAT and SITE.DAT.

#include <cstdint>
#include <string>

#include "setup/terrain_generator.h"

// Where the files go and where the names come from.
struct RandomPlaceFiles {
    std::string folder;    // the scenario folder, "RandScen\<name>"
    std::string namesFile; // name rules of the set
};

// Each places up to its table's size (80 cities, 50 ruins, 50 sites) and writes its files; a count
// beyond the table is cut to it.
void writeRandomCities(uint16_t count, const TerrainCategories& categories, const RandomPlaceFiles& files);
void writeRandomRuins(uint16_t count, const TerrainCategories& categories, const RandomPlaceFiles& files);
void writeRandomSites(uint16_t count, const TerrainCategories& categories, const RandomPlaceFiles& files,
                      const SiteFormats& formats);
