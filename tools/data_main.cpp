// dv3-data: builds the game folder from the readable sources in data/.
#include "tools/data/compiler_steps.h"

#include <cstdio>
#include <cstring>
#include <system_error>

namespace {

int usage() {
    std::fprintf(stderr, "usage: dv3-data [--source DATA_DIR] --out GAME_DIR [--disc DISC_DIR]\n");
    // Exit status 2 marks a wrong command line; failures during the build return 1.
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    dv3data::DataContext ctx;
    // The built-in source folder holds unless --source replaces it; --out has no default and is
    // required.
    ctx.source = DV3_DATA_SOURCE_DIR;
    for (int i = 1; i < argc; ++i) {
        // An option that comes last without its value matches no branch and ends in the usage
        // text.
        if (!std::strcmp(argv[i], "--out") && i + 1 < argc)
            ctx.out = argv[++i];
        else if (!std::strcmp(argv[i], "--disc") && i + 1 < argc)
            ctx.disc = argv[++i];
        else if (!std::strcmp(argv[i], "--source") && i + 1 < argc)
            ctx.source = argv[++i];
        else
            return usage();
    }
    if (ctx.out.empty()) return usage();
    std::error_code ec;
    // With an error code the call reports failure without throwing, and a folder that already
    // exists is no error.
    std::filesystem::create_directories(ctx.out, ec);
    if (ec) {
        std::fprintf(stderr, "dv3-data: cannot create %s: %s\n", ctx.out.c_str(), ec.message().c_str());
        return 1;
    }
    for (const auto& step : dv3data::compilerSteps()) {
        if (!step.run(ctx)) {
            std::fprintf(stderr, "dv3-data: step '%s' failed\n", step.name);
            return 1;
        }
    }
    return 0;
}
