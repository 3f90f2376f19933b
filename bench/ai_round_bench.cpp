// One full round of four computer sides of the highest level on the first scenario, the fifth of a
// game played round after round through the turn loop, timed from aiTurn in (the sides' turn starts
// run outside the clock), against the same run's unit: a reachability flood from every city of the
// map for side 0. Counters: round_over_paths (the round's cost in those units), round_us, paths_us,
// turns and produced (sides whose production orders were applied). The instruction count of a computer
// round comes from tools/count-ai-round.sh.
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

// Sides whose production orders were applied: a round whose production the host refused shows 0.
int gProduced = 0;
void noteApplied(const MsgIn& in) {
    gProduced += in.nId == MSG_SIDE_PRODUCTION;
}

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

// The turn loop's step to the next side, as the game takes it: a new round begins after the last
// side (the round's number moves on, so the cities produce again).
int16_t nextSide() {
    gTurnSequencer.removeDefeatedSides();
    gTurnSequencer.advance();
    return static_cast<int16_t>(gTurnSequencer.currentSide());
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
    while (true) {
        const int16_t side = nextSide();
        if (side < 0 || side >= kPlayingSides) return false;
        if (gTurnSequencer.nTurn >= rounds) return true; // its first side opens the timed round
        startTurn(0);
        aiTurn(0);
    }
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
    double roundUs = 0, paths = 0;
    int rounds = 0, turns = 0, produced = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const bool ok = newGame(5); // a round of the opening, armies out and cities changing hands
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("the game could not be started");
            return;
        }
        // One whole round: its sides in the turn loop's order, up to the next round's start.
        const int16_t round = gTurnSequencer.nTurn;
        gProduced = 0;
        setMessageAppliedHook(noteApplied);
        for (int16_t side = static_cast<int16_t>(gTurnSequencer.currentSide());
             gTurnSequencer.nTurn == round && side >= 0 && side < kPlayingSides; side = nextSide()) {
            state.PauseTiming();
            startTurn(0);
            state.ResumeTiming();
            const auto t0 = Clock::now();
            aiTurn(0);
            roundUs += std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
            ++turns;
        }
        setMessageAppliedHook(nullptr);
        produced += gProduced;
        paths += pathsFromEveryCity();
        ++rounds;
    }
    state.counters["round_us"] = roundUs / rounds;
    state.counters["paths_us"] = paths / rounds;
    state.counters["round_over_paths"] = paths > 0 ? roundUs / paths : 0.0;
    state.counters["turns"] = static_cast<double>(turns) / rounds;
    state.counters["produced"] = static_cast<double>(produced) / rounds;
}
BENCHMARK(BM_ComputerRound)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
