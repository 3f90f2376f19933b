// Five machines at war on the built-in test game, every side advancing on its nearest city; in each
// run one of them is killed (SIGKILL) at a moment drawn from the run's seed. With the host gone the
// others elect a new host; either way they play on to the last round, in step, and exit 0, and the
// turn lines the killed machine had printed are theirs too.
#include "tests/lockstep/lockstep_fixture.h"

#include <chrono>
#include <csignal>
#include <thread>

#include "tests/tools/random_script.h"

namespace {

constexpr int kPlayers = 5, kRounds = 15;

struct Kill {
    uint64_t seed;
    bool host; // else a guest drawn from the seed
};

void PrintTo(const Kill& k, std::ostream* os) {
    *os << (k.host ? "the host" : "a guest") << ", seed " << k.seed;
}

class MachineKilled : public LockstepGame, public ::testing::WithParamInterface<Kill> {};

TEST_P(MachineKilled, TheOthersPlayOnInStep) {
    const Kill kill = GetParam();
    lockstep::SeedDice dice(kill.seed * 7919 + (kill.host ? 1 : 2));
    const size_t victim = kill.host ? 0 : static_cast<size_t>(dice.between(1, kPlayers - 1));
    // After the victim's first turn line of a round from the first to the fifth last, within a few
    // hundredths of a second (a round of this game can pass in less than a tenth).
    const int round = dice.between(1, kRounds - 5);
    const auto after = std::chrono::milliseconds(dice.below(30));
    SCOPED_TRACE("process " + std::to_string(victim) + " killed in round " + std::to_string(round) +
                 " after " + std::to_string(after.count()) + " ms");

    folder.write("advance.txt", "* 0 advance\n* 1 advance\n* 2 advance\n* 3 advance\n");
    const std::vector<std::string> args = {"--script", folder.host("advance.txt"), "--seed",
                                           std::to_string(kill.seed)};
    SimGame game;
    game.scenario = "@TEST";
    game.start(folder.root() + "/game", "", kPlayers, kRounds, args,
               std::vector<std::vector<std::string>>(kPlayers - 1, args));
    SimProcess& target = *game.procs[victim];
    const std::string mark = "turn " + std::to_string(round) + " ";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (target.out().find(mark) == std::string::npos && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(after);
    target.signal(SIGKILL);
    ASSERT_EQ(target.wait(10), -1) << "the machine had ended before its kill:\n"
                                   << target.out() << target.err();

    std::vector<std::vector<std::string>> lines(game.procs.size());
    std::vector<size_t> survivors;
    for (size_t i = 0; i < game.procs.size(); ++i) {
        if (i != victim) {
            EXPECT_EQ(game.procs[i]->wait(300), 0) << "process " << i << ": " << game.procs[i]->err();
            survivors.push_back(i);
        }
        lines[i] = turnLines(game.procs[i]->out());
    }
    expectSameLines(lines, survivors);
    const auto& played = lines[survivors[0]];
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.back().rfind("turn " + std::to_string(kRounds) + " ", 0), 0u) << played.back();
    // The killed machine's lines, but for one it may have been writing, lead the survivors'.
    const auto& seen = lines[victim];
    ASSERT_LE(seen.size(), played.size() + 1);
    for (size_t i = 0; i + 1 < seen.size(); ++i) EXPECT_EQ(seen[i], played[i]) << "line " << i;
}

std::vector<Kill> kills() {
    std::vector<Kill> k;
    for (bool host : {true, false})
        for (uint64_t seed = 1; seed <= 10; ++seed) k.push_back({seed, host});
    return k;
}

INSTANTIATE_TEST_SUITE_P(FivePlayers, MachineKilled, ::testing::ValuesIn(kills()),
                         [](const ::testing::TestParamInfo<Kill>& info) {
                             return std::string(info.param.host ? "Host" : "Guest") + "Run" +
                                    std::to_string(info.param.seed);
                         });

} // namespace
