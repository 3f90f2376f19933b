// Opening the events report after 4,000 rounds against after 10, in the same run: the window opened
// and drawn over the map screen, on its last turn, and closed again. The game runs in the engine
// opened on the game folder dv3-data builds, at 640 x 480, with the most cities a map takes. The
// "ratio" counter is late / early; the goal is at most 2.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "dialogs/reports.h"
#include "engine/dialog_stack.h"
#include "mapscreen/main_screen.h"
#include "setup/world_services.h"
#include "tests/support/temp_folder.h"
#include "tests/tools/game_folder_build.h"
#include "tests/world/game_builder.h"
#include "tools/sim/sim_engine.h"
#include "world/file_folders.h"
#include "world/history_file.h"
#include "world/scenario_loader.h"
#include "world/turn_sequencer.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kTimedOpens = 10;

std::vector<uint8_t> historyOf(int rounds) {
    for (int turn = 1; turn <= rounds; ++turn) {
        gTurnSequencer.nTurn = static_cast<int16_t>(turn);
        for (uint16_t side = 0; side < 2; ++side)
            for (int16_t kind : {9, 10}) recordHistoryEvent(kind, side, 1, "Elara", 4, 4, 1000);
        appendHistoryRecord();
    }
    return readHistoryFileBytes();
}

// The file as it was after `rounds`, the game at the next turn; false when the report did not open.
bool timedOpens(const std::vector<uint8_t>& file, int rounds, double* seconds) {
    restoreHistoryFile(file.data(), static_cast<uint32_t>(file.size()), gHistoryEvent);
    gTurnSequencer.nTurn = static_cast<int16_t>(rounds + 1);
    const auto t0 = Clock::now();
    for (int i = 0; i < kTimedOpens; ++i) {
        eventsReportOpen();
        if (gDialogStack.nCount != 1) return false;
        gDialogStack.xCloseDialog();
    }
    *seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    return true;
}

void openEventsReport(benchmark::State& state) {
    TempGameFolder folder;
    std::string error;
    if (!buildGameFolder(folder.root()) || !dv3sim::openHeadlessEngine(error, 640, 480)) {
        state.SkipWithError(("the game folder could not be opened: " + error).c_str());
        return;
    }
    installFileFolders();
    installWorldServices();
    testgame::build({kMapMaxWidth, kMapMaxHeight, kMaxCities, 100});
    const std::vector<uint8_t> early = historyOf(10);
    const std::vector<uint8_t> late = historyOf(4000);
    if (!placeMainScreenViews()) {
        state.SkipWithError("the main screen could not be laid out");
        return;
    }
    mainScreenOpen(1);
    double earlyTime = 0, lateTime = 0;
    for (auto _ : state)
        if (!timedOpens(early, 10, &earlyTime) || !timedOpens(late, 4000, &lateTime)) {
            state.SkipWithError("the events report did not open");
            break;
        }
    const double opens = kTimedOpens * static_cast<double>(state.iterations());
    state.counters["early_ms"] = 1e3 * earlyTime / opens;
    state.counters["late_ms"] = 1e3 * lateTime / opens;
    state.counters["ratio"] = earlyTime > 0 ? lateTime / earlyTime : 0;
    dv3sim::closeHeadlessEngine();
}

} // namespace

BENCHMARK(openEventsReport)->Unit(benchmark::kMillisecond)->Iterations(5);
