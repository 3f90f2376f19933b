#pragma once
// The named areas of a random map: the land flooded from each city in turn, written as AREA.DAT.

#include <string>

#include "setup/terrain_generator.h"

// Sets every map cell's area and writes "<folder>\AREA.DAT"; record 0 is the land of no city.
void writeRandomAreas(const std::string& folder, const TerrainCategories& categories);
