// The strategic pictures' files of a random map template: TERRCOL.DAT and the base pictures.
#pragma once
#include <filesystem>

#include "tools/data/art_palette.h"
#include "tools/data/terrain_sources.h"

namespace dv3data {

// Writes TERRCOL.DAT, STRAT_S.BMP and STRAT_L.BMP for the set into `out`; false after printing why.
bool buildRandomStratFiles(const std::filesystem::path& out, const ArtPalette& palette,
                           const TerrainSources& terrains, const TerrainSetSource& set);

} // namespace dv3data
