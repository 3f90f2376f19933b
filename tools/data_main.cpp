// dv3-data: builds the game folder from the readable sources in data/.
#include "tools/data/data_step.h"
#include "tools/data/engine_steps.h"
#include "tools/data/world_steps.h"

#include <cstdio>
#include <cstring>
#include <system_error>

namespace dv3data {
bool buildPalette(const DataContext& ctx);
bool buildResources(const DataContext& ctx);
} // namespace dv3data

namespace {

// Steps run in this order; later steps may read what earlier ones wrote.
const dv3data::NamedStep kSteps[] = {
    {"palette", dv3data::buildPalette},
    {"resources", dv3data::buildResources},
    {"fonts, texts and control art", dv3data::buildEngineData},
    {"world files", dv3data::buildWorldFiles},
};

int usage() {
    std::fprintf(stderr, "usage: dv3-data [--source DATA_DIR] --out GAME_DIR\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    dv3data::DataContext ctx;
    ctx.source = DV3_DATA_SOURCE_DIR;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--out") && i + 1 < argc)
            ctx.out = argv[++i];
        else if (!std::strcmp(argv[i], "--source") && i + 1 < argc)
            ctx.source = argv[++i];
        else
            return usage();
    }
    if (ctx.out.empty()) return usage();
    std::error_code ec;
    std::filesystem::create_directories(ctx.out, ec);
    if (ec) {
        std::fprintf(stderr, "dv3-data: cannot create %s: %s\n", ctx.out.c_str(), ec.message().c_str());
        return 1;
    }
    for (const auto& step : kSteps) {
        if (!step.run(ctx)) {
            std::fprintf(stderr, "dv3-data: step '%s' failed\n", step.name);
            return 1;
        }
    }
    return 0;
}
