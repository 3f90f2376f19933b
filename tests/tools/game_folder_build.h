// The game folder as dv3-data builds it from the repository's data/, written into a folder of a test.
#pragma once
#include <filesystem>

#include "tools/data/data_step.h"
#include "tools/data/world_steps.h"

namespace dv3data {
bool buildPalette(const DataContext& ctx);
bool buildResources(const DataContext& ctx);
bool buildFonts(const DataContext& ctx);
} // namespace dv3data

// Runs the compiler's steps in its order; false when one failed (it has printed why).
inline bool buildGameFolder(const std::filesystem::path& out) {
    dv3data::DataContext ctx;
    ctx.source = std::filesystem::path(DV3_SOURCE_DIR) / "data";
    ctx.out = out;
    return dv3data::buildPalette(ctx) && dv3data::buildResources(ctx) && dv3data::buildFonts(ctx) && dv3data::buildWorldFiles(ctx);
}
