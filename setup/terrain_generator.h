#pragma once
// The random map's terrain: land, water, hills, mountains, marsh and forest written into the map
// cells of gMapHeader's size from the shared dice.

#include <array>
#include <cstdint>
#include <functional>

#include "setup/random_map_params.h"

inline constexpr int kTerrainCategories = 22;
inline constexpr int kSiteFormats = 8;

// What nothing may stand on (0), water (1), open land cleared under what is placed (2), open land (3).
using TerrainCategories = std::array<uint16_t, kTerrainCategories>;
using SiteFormats = std::array<std::array<char, 16>, kSiteFormats>;

// Called with each step's percent (0-60) while the terrain is made.
using TerrainProgress = std::function<void(uint16_t)>;

// False only when the work block cannot be had. The map header must hold a size of the table.
bool generateRandomTerrain(const RandomMapParams& params, TerrainCategories& categories,
                           SiteFormats& siteFormats, const TerrainProgress& progress = {});

// Fills gMapHeader for a size of the table (clamped to it) and returns the preview's origin in the
// 128 x 160 area.
void setRandomMapHeader(uint16_t size, int16_t& previewX, int16_t& previewY);
