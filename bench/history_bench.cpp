// Adding a round to "HISTORY.DAT" late in a long game against early on: the time of 20 appends after
// 4,000 rounds and after 10, in the same run. The "ratio" counter is late / early; the goal is at
// most 1.2.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "tests/world/game_builder.h"
#include "world/history_file.h"
#include "world/turn_sequencer.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kTimedAppends = 20;

void recordTwoEvents() {
    for (uint16_t side = 0; side < 2; ++side)
        for (int16_t kind : {9, 10}) recordHistoryEvent(kind, side, 1, "Elara", 4, 4, 1000);
}

std::vector<uint8_t> historyOf(int rounds) {
    for (int turn = 1; turn <= rounds; ++turn) {
        gTurnSequencer.nTurn = static_cast<int16_t>(turn);
        recordTwoEvents();
        appendHistoryRecord();
    }
    return readHistoryFileBytes();
}

// Puts the file back as it was after `rounds`, syncs the writer with one append, then times more.
double timedAppends(const std::vector<uint8_t>& file, int rounds) {
    restoreHistoryFile(file.data(), static_cast<uint32_t>(file.size()), gHistoryEvent);
    gTurnSequencer.nTurn = static_cast<int16_t>(rounds + 1);
    appendHistoryRecord();
    const auto t0 = Clock::now();
    for (int i = 0; i < kTimedAppends; ++i) {
        gTurnSequencer.nTurn = static_cast<int16_t>(rounds + 2 + i);
        recordTwoEvents();
        appendHistoryRecord();
    }
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void appendRound(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "dv3-history-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) std::abort();
    platform::setWorkingFolder(folder);
    testgame::build({kMapMaxWidth, kMapMaxHeight, kMaxCities, 100});
    const std::vector<uint8_t> early = historyOf(10);
    const std::vector<uint8_t> late = historyOf(4000);
    double earlyTime = 0, lateTime = 0;
    for (auto _ : state) {
        earlyTime += timedAppends(early, 10);
        lateTime += timedAppends(late, 4000);
    }
    state.counters["early_us"] = 1e6 * earlyTime / (kTimedAppends * static_cast<double>(state.iterations()));
    state.counters["late_us"] = 1e6 * lateTime / (kTimedAppends * static_cast<double>(state.iterations()));
    state.counters["ratio"] = lateTime / earlyTime;
    platform::setWorkingFolder("");
    std::filesystem::remove_all(folder);
}

} // namespace

BENCHMARK(appendRound)->Unit(benchmark::kMillisecond)->Iterations(20);
