// The computer player's strength: seeded games of the first scenario played to their end by the
// headless driver. Against the baseline: one side at the highest level, the three others the driver's
// plain opponent ("advance": build, march on the nearest city, attack); the computer side changes
// with the seed. Highest against lowest: two sides of each level, each seed played twice, the pairs
// swapped, so both levels play every seat with the same dice.
// A game is won by the side left holding cities, or by the side holding the most when the rounds
// run out. The WithQuests rows play the whole game: quests and diplomacy on, the highest level
// against the baseline, the middle and the lowest level. Counters: win_rate (goal above 0.9 against the
// baseline; a clear majority for the highest level), spread (over the seeds), games, failed (games the driver
// did not finish or whose end could not be read: each counts as lost and is named on stderr). ARENA_GAMES and
// ARENA_ROUNDS override the defaults, ARENA_LOW the lower level of the first rows (default 1), and
// ARENA_OPTIONS adds options to every game.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "tests/support/temp_folder.h"
#include "tests/tools/game_folder_build.h"

namespace {

int envInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

const std::string& gameFolder() {
    static TempGameFolder* folder = nullptr;
    static std::string root;
    if (!folder) {
        folder = new TempGameFolder;
        root = folder->root() + "/game";
        if (!buildGameFolder(root)) root.clear();
    }
    return root;
}

// Cities each side holds at the end of the game; empty when the run failed, with the driver's exit
// wait status in `status`.
std::vector<int> playGame(const std::string& args, int& status) {
    const std::string& game = gameFolder();
    const std::string cmd = std::string(DV3_BINARY_DIR "/tools/dv3-sim") + " --root '" + game +
                            "' --scenario KALDMERE --summary 1 " + args + " 2>/dev/null";
    std::vector<int> cities;
    status = -1;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return cities;
    char line[256];
    while (std::fgets(line, sizeof line, p)) {
        int side = 0, alive = 0, held = 0;
        if (std::sscanf(line, "summary side %d alive %d cities %d", &side, &alive, &held) == 3 && side >= 0 &&
            side < 8) {
            if (static_cast<int>(cities.size()) <= side) cities.resize(static_cast<size_t>(side) + 1);
            cities[static_cast<size_t>(side)] = held;
        }
    }
    status = pclose(p);
    return status == 0 ? cities : std::vector<int>{};
}

// How a driver run ended, from its wait status.
std::string howItEnded(int status) {
    if (status == -1) return "not started";
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        return "exit status " + std::to_string(WEXITSTATUS(status));
    return "no summary";
}

// The side holding the most cities (the first of equals); -1 when the game could not be read.
int winner(const std::vector<int>& cities) {
    int best = -1;
    for (size_t s = 0; s < cities.size(); ++s)
        if (best < 0 || cities[s] > cities[static_cast<size_t>(best)]) best = static_cast<int>(s);
    return best;
}

std::string scriptFor(const std::vector<int>& baselineSides) {
    std::string path = gameFolder() + "/arena-script.txt";
    std::ofstream out(path, std::ios::trunc);
    for (int s : baselineSides) out << "* " << s << " advance\n";
    return path;
}

const std::string kOptions = std::getenv("ARENA_OPTIONS") ? std::getenv("ARENA_OPTIONS") : "";
// The scenario options of a whole game: heroes' quests and diplomacy on.
const std::string kQuestsAndDiplomacy = "--quests 1 --diplomacy 1";

// Plays the seeded games with the options, each seed once per seating: `argsFor(seed, seating)`
// gives a game's sides, `won(seed, seating, cities)` whether the side measured won it; the win rate over
// every game played and its spread over the seeds (the standard deviation of each seed's share of
// wins). A game that failed is lost, so a crash can never raise the rate.
template <typename Args, typename Won>
void playArena(benchmark::State& state, const std::string& options, int seatings, Args&& argsFor, Won&& won) {
    if (gameFolder().empty()) {
        state.SkipWithError("the game folder could not be built");
        return;
    }
    const int games = envInt("ARENA_GAMES", 12), rounds = envInt("ARENA_ROUNDS", 150);
    const int seeds = std::max(1, games / seatings);
    int wins = 0, played = 0, failed = 0;
    std::vector<double> shares;
    for (auto _ : state)
        for (int seed = 1; seed <= seeds; ++seed) {
            int seedWins = 0;
            for (int seating = 0; seating < seatings; ++seating) {
                const std::string args = argsFor(seed, seating) + " --seed " + std::to_string(seed) +
                                         " --turns " + std::to_string(rounds) + ' ' + options;
                int status = 0;
                const std::vector<int> cities = playGame(args, status);
                ++played;
                if (cities.empty()) {
                    ++failed;
                    std::fprintf(stderr, "arena: seed %d failed (%s): dv3-sim %s\n", seed,
                                 howItEnded(status).c_str(), args.c_str());
                    continue;
                }
                seedWins += won(seed, seating, cities);
            }
            wins += seedWins;
            shares.push_back(double(seedWins) / seatings);
        }
    double mean = 0, spread = 0;
    for (double v : shares) mean += v / static_cast<double>(shares.size());
    for (double v : shares) spread += (v - mean) * (v - mean) / static_cast<double>(shares.size());
    state.counters["win_rate"] = played ? double(wins) / double(played) : 0.0;
    state.counters["spread"] = std::sqrt(spread);
    state.counters["games"] = played;
    state.counters["failed"] = failed;
}

// One side at the highest level, changing with the seed; the baseline plays the three others.
std::string againstBaseline(int seed, int) {
    const int computer = seed % 4;
    std::vector<int> baseline;
    for (int s = 0; s < 4; ++s)
        if (s != computer) baseline.push_back(s);
    return "--computer " + std::to_string(computer) + " --ai-level 3 --script '" + scriptFor(baseline) + "'";
}
bool beatBaseline(int seed, int, const std::vector<int>& cities) {
    return winner(cities) == seed % 4;
}

// Two sides of each level, every seed played from both sides of the map: sides 0 and 2 at the
// highest level in the first seating, 1 and 3 in the second; the others at level `low`.
std::string highestAgainst(int seating, int low) {
    const std::string l = std::to_string(low);
    return "--computer all --ai-level " + (seating == 0 ? "3," + l + ",3," + l : l + ",3," + l + ",3");
}
bool highestWon(int, int seating, const std::vector<int>& cities) {
    return (winner(cities) % 2 == 0) == (seating == 0);
}

void BM_ArenaHighestAgainstBaseline(benchmark::State& state) {
    playArena(state, kOptions, 1, againstBaseline, beatBaseline);
}
BENCHMARK(BM_ArenaHighestAgainstBaseline)->Iterations(1)->Unit(benchmark::kSecond);

void BM_ArenaHighestAgainstLowest(benchmark::State& state) {
    const int low = envInt("ARENA_LOW", 1);
    playArena(
        state, kOptions, 2, [low](int, int seating) { return highestAgainst(seating, low); }, highestWon);
}
BENCHMARK(BM_ArenaHighestAgainstLowest)->Iterations(1)->Unit(benchmark::kSecond);

// The whole game: heroes with their quests, diplomacy (goal above 0.9 against the baseline, a clear
// majority against the middle level).
void BM_ArenaWithQuestsHighestAgainstBaseline(benchmark::State& state) {
    playArena(state, kQuestsAndDiplomacy + ' ' + kOptions, 1, againstBaseline, beatBaseline);
}
BENCHMARK(BM_ArenaWithQuestsHighestAgainstBaseline)->Iterations(1)->Unit(benchmark::kSecond);

// The highest level against the lower one given, with quests and diplomacy on.
void playWithQuestsAgainst(benchmark::State& state, int low) {
    playArena(
        state, kQuestsAndDiplomacy + ' ' + kOptions, 2,
        [low](int, int seating) { return highestAgainst(seating, low); }, highestWon);
}

void BM_ArenaWithQuestsHighestAgainstMiddle(benchmark::State& state) {
    playWithQuestsAgainst(state, 2);
}
BENCHMARK(BM_ArenaWithQuestsHighestAgainstMiddle)->Iterations(1)->Unit(benchmark::kSecond);

void BM_ArenaWithQuestsHighestAgainstLowest(benchmark::State& state) {
    playWithQuestsAgainst(state, 1);
}
BENCHMARK(BM_ArenaWithQuestsHighestAgainstLowest)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
