// The game folder as dv3-data builds it from the repository's data/, written into a folder of a test.
#pragma once
#include <cstdio>
#include <filesystem>

#include "tools/data/compiler_steps.h"

// Runs the compiler's steps in its order; false when one failed (it has printed why).
inline bool buildGameFolder(const std::filesystem::path& out) {
    dv3data::DataContext ctx;
    ctx.source = std::filesystem::path(DV3_SOURCE_DIR) / "data";
    ctx.out = out;
    for (const dv3data::NamedStep& step : dv3data::compilerSteps())
        if (!step.run(ctx)) {
            std::fprintf(stderr, "step '%s' failed\n", step.name);
            return false;
        }
    return true;
}
