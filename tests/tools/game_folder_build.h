// The game folder as dv3-data builds it from the repository's data/, written into a folder of a test.
#pragma once
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/data/compiler_steps.h"

// Runs the compiler's steps in its order; false when one failed (it has printed why).
inline bool compileGameFolder(const std::filesystem::path& out) {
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

// The compiler's output for this test program and these sources is the same for every test: the
// first test that needs it builds it once into a folder beside the test programs, named by the
// newest time of the program and of data/, and every test copies it (under the sanitizers a build
// takes most of a minute). A folder appears only complete: it is built under a name of its own and
// renamed. Those of earlier builds are removed.
inline bool buildGameFolder(const std::filesystem::path& out) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::file_time_type newest = fs::last_write_time(fs::read_symlink("/proc/self/exe", ec), ec);
    for (const fs::directory_entry& e :
         fs::recursive_directory_iterator(fs::path(DV3_SOURCE_DIR) / "data", ec))
        newest = std::max(newest, e.last_write_time(ec));
    const auto stamp =
        std::chrono::duration_cast<std::chrono::nanoseconds>(newest.time_since_epoch()).count();
    const fs::path tests = fs::path(DV3_BINARY_DIR) / "tests";
    const std::string name = "game-folder-" + std::to_string(static_cast<unsigned long long>(stamp));
    const fs::path cache = tests / name;
    if (!fs::exists(cache / "DATA" / "DRV3.RES", ec)) {
        const fs::path building = cache.string() + ".building-" + std::to_string(getpid());
        fs::remove_all(building, ec);
        if (!compileGameFolder(building)) {
            fs::remove_all(building, ec);
            return false;
        }
        fs::rename(building, cache, ec);
        if (ec) fs::remove_all(building, ec); // another test's folder came first
        for (const fs::directory_entry& e : fs::directory_iterator(tests, ec)) {
            const std::string other = e.path().filename().string();
            if (other.rfind("game-folder-", 0) == 0 && other.rfind(name, 0) != 0)
                fs::remove_all(e.path(), ec);
        }
    }
    fs::copy(cache, out, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    return !ec;
}
