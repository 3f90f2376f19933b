// One full round of four computer sides of the highest level on the first scenario, timed from
// aiTurn in (the sides' turn starts run outside the clock), against the same run's unit: a
// reachability flood from every city of the map for side 0. Counters: round_over_paths (the
// round's cost in those units), round_us, paths_us. The instruction count of the same round comes
// from tools/count-ai-round.sh.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>

#include "ai/ai_player.h"
#include "engine/dice.h"
#include "engine/net_session.h"
#include "rules/combat_options.h"
#include "rules/dispatcher.h"
#include "rules/economy_services.h"
#include "rules/path_finding.h"
#include "rules/start_of_turn.h"
#include "rules/turn_services.h"
#include "rules/war_services.h"
#include "setup/world_services.h"
#include "tests/support/temp_folder.h"
#include "tests/tools/game_folder_build.h"
#include "tools/sim/sim_engine.h"
#include "tools/sim/sim_sides.h"
#include "world/current_scenario.h"
#include "world/file_folders.h"
#include "world/game_state.h"
#include "world/scenario_loader.h"
#include "world/turn_sequencer.h"

namespace {

using Clock = std::chrono::steady_clock;

bool openKaldmere() {
    static TempGameFolder* folder = nullptr;
    if (folder) return true;
    folder = new TempGameFolder;
    std::string error;
    if (!buildGameFolder(folder->root()) || !dv3sim::openHeadlessEngine(error)) return false;
    installFileFolders();
    installWorldServices();
    installTurnServices();
    installEconomyServices();
    installWarRuleServices();
    installAiIncidentCounts();
    gNet = xcNet();
    gNet.xUseSolo();
    // No battle is shown: a shown battle plays on the real clock, which is not the computer's cost.
    gCombatOptions.bShowComputerHuman = gCombatOptions.bShowComputerComputer = 0;
    gCombatOptions.bShowComputerNeutral = 0;
    gNet.pfnMessageHandler = dispatchGameMessage;
    return true;
}

// A new game of four computer sides of the highest level, played to the start of round `rounds`.
bool newGame(int rounds) {
    resetGameState();
    std::strcpy(gScenario, "KALDMERE");
    std::string error;
    if (!dv3sim::takeScenarioSides(error)) return false;
    g.Options = OptionsRec{};
    optCombatDie.set(g.Options, 20);
    xSetRandomSeed(4711);
    if (loadScenario() != 1) return false;
    for (int s = 0; s < kPlayingSides; ++s)
        if (g.Side[s].bInGame) g.Side[s].nController = 2;
    gTurnSequencer.init();
    for (int r = 1; r < rounds; ++r)
        for (int16_t s = 0; s < 4; ++s) {
            if (!g.Side[s].bAlive) continue;
            gTurnSequencer.setCurrentSide(s);
            startTurn(0);
            aiTurn(0);
        }
    return true;
}

// Floods from every city, in microseconds.
double pathsFromEveryCity() {
    const auto t0 = Clock::now();
    for (int c = 0; c < g.nCity && c < kMaxCities; ++c)
        findReachable(0, g.City[c].nX, g.City[c].nY, 100000, 0, 1);
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

void BM_ComputerRound(benchmark::State& state) {
    if (!openKaldmere()) {
        state.SkipWithError("the first scenario could not be opened");
        return;
    }
    double round = 0, paths = 0;
    int rounds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const bool ok = newGame(5); // a round of the opening, armies out and cities changing hands
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("the game could not be started");
            return;
        }
        for (int16_t s = 0; s < 4; ++s) {
            if (!g.Side[s].bAlive) continue;
            state.PauseTiming();
            gTurnSequencer.setCurrentSide(s);
            startTurn(0);
            state.ResumeTiming();
            const auto t0 = Clock::now();
            aiTurn(0);
            round += std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        }
        paths += pathsFromEveryCity();
        ++rounds;
    }
    state.counters["round_us"] = round / rounds;
    state.counters["paths_us"] = paths / rounds;
    state.counters["round_over_paths"] = paths > 0 ? round / paths : 0.0;
}
BENCHMARK(BM_ComputerRound)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
