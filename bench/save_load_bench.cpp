// Saving and loading the largest game (128 x 160 map, 999 armies, 80 cities, a history of 200
// turns) against writing and reading the same bytes as one plain file, in the same run. The game
// runs in the engine opened on the game folder dv3-data builds, at 1024 x 768, its main screen's
// views laid out as a new game lays them out. The "ratio" counter is (save + load) / (raw write +
// raw read); the goal is at most 1.5.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "setup/world_services.h"
#include "tests/support/temp_folder.h"
#include "tests/tools/game_folder_build.h"
#include "tests/world/game_builder.h"
#include "tools/sim/sim_engine.h"
#include "world/file_folders.h"
#include "world/game_file_error.h"
#include "world/save_game.h"
#include "world/scenario_loader.h"

namespace {

using Clock = std::chrono::steady_clock;

// A refused save or load measures nothing: the run is marked an error and the program exits 1
// once the report is out.
void failRun(benchmark::State& state, const std::string& what) {
    state.SkipWithError((what + ": " + lastGameFileError()).c_str());
    std::atexit([] {
        std::cout.flush();
        std::fflush(nullptr);
        std::_Exit(1);
    });
}

void buildLargestGame() {
    installWorldServices();
    testgame::build({kMapMaxWidth, kMapMaxHeight, kMaxCities, kMaxArmies - 2});
    for (int turn = 1; turn <= 200; ++turn) {
        gTurnSequencer.nTurn = static_cast<int16_t>(turn);
        for (uint16_t side = 0; side < 2; ++side)
            for (int16_t kind : {9, 10}) recordHistoryEvent(kind, side, 1, "Elara", 4, 4, 1000);
        appendHistoryRecord();
    }
}

void saveAndLoad(benchmark::State& state) {
    TempGameFolder folder;
    std::string error;
    if (!buildGameFolder(folder.root()) || !dv3sim::openHeadlessEngine(error, 1024, 768)) {
        state.SkipWithError(("the game folder could not be opened: " + error).c_str());
        return;
    }
    installFileFolders();
    std::filesystem::create_directories(folder.root() + "/SAVES");
    buildLargestGame();
    if (!placeMainScreenViews()) {
        failRun(state, "the main screen could not be laid out");
        return;
    }
    std::vector<uint8_t> bytes;
    if (!msgSaveGame("LARGEST", 0) || !platform::readFile("SAVES\\LARGEST.SAV", bytes)) {
        failRun(state, "the largest game could not be saved");
        return;
    }

    double save = 0, load = 0, raw = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const bool saved = msgSaveGame("LARGEST", 0);
        const auto t1 = Clock::now();
        const bool loaded = saved && msgLoadGame("LARGEST", LOAD_KIND_SINGLE);
        const auto t2 = Clock::now();
        if (!loaded) {
            failRun(state,
                    saved ? "the largest game could not be loaded" : "the largest game could not be saved");
            break;
        }
        platform::writeFileAtomic("SAVES\\RAW.BIN", bytes);
        std::vector<uint8_t> back;
        platform::readFile("SAVES\\RAW.BIN", back);
        benchmark::DoNotOptimize(back.data());
        const auto t3 = Clock::now();
        save += std::chrono::duration<double>(t1 - t0).count();
        load += std::chrono::duration<double>(t2 - t1).count();
        raw += std::chrono::duration<double>(t3 - t2).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["bytes"] = static_cast<double>(bytes.size());
    state.counters["save_ms"] = save * 1000 / n;
    state.counters["load_ms"] = load * 1000 / n;
    state.counters["raw_ms"] = raw * 1000 / n;
    state.counters["ratio"] = raw > 0 ? (save + load) / raw : 0;
    dv3sim::closeHeadlessEngine();
}

} // namespace

BENCHMARK(saveAndLoad)->Unit(benchmark::kMillisecond);
