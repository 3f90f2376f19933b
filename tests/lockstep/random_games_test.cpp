// Eight machines play thirty rounds of the first scenario, each side's commands drawn from a seed:
// marches and attacks, production, buying, vectoring, diplomacy, quests, hires, items, spells. Every
// machine must end with the same turn lines, also when each message between the processes is held
// up to 50 ms on its way.
#include "tests/lockstep/lockstep_fixture.h"

#include "tests/tools/kaldmere_start.h"

namespace {

constexpr int kPlayers = 8, kRounds = 30;

struct Draw {
    uint64_t seed;
    bool delayed;
};

void PrintTo(const Draw& d, std::ostream* os) {
    *os << "seed " << d.seed << (d.delayed ? ", delayed" : "");
}

class RandomGames : public LockstepGame, public ::testing::WithParamInterface<Draw> {};

TEST_P(RandomGames, StayInStep) {
    const Draw draw = GetParam();
    if (draw.delayed && !driverDelaysMessages())
        GTEST_SKIP() << "dv3-sim has no --net-delay option in this build: the game with delayed messages "
                        "cannot be played";
    folder.write("script.txt", lockstep::randomScript(draw.seed, kaldmereStart(), kRounds));
    std::vector<std::string> args = {"--script",    folder.host("script.txt"),
                                     "--seed",      std::to_string(draw.seed),
                                     "--spells",    "1",
                                     "--quests",    "1",
                                     "--diplomacy", "1",
                                     "--razing",    "1"};
    if (draw.delayed) args.insert(args.end(), {"--net-delay", "50"});
    SimGame game;
    game.start(folder.root() + "/game", builtFolder(), kPlayers, kRounds, args,
               std::vector<std::vector<std::string>>(kPlayers - 1, args));
    const auto lines = game.finish(0, 600);
    ASSERT_FALSE(lines[0].empty()) << game.procs[0]->err();
    std::vector<size_t> all(lines.size());
    for (size_t i = 0; i < all.size(); ++i) all[i] = i;
    expectSameLines(lines, all);
}

std::vector<Draw> draws() {
    std::vector<Draw> d;
    for (bool delayed : {false, true})
        for (uint64_t seed = 1; seed <= 10; ++seed) d.push_back({seed, delayed});
    return d;
}

INSTANTIATE_TEST_SUITE_P(EightPlayers, RandomGames, ::testing::ValuesIn(draws()),
                         [](const ::testing::TestParamInfo<Draw>& info) {
                             return std::string(info.param.delayed ? "Delayed" : "Prompt") + "Seed" +
                                    std::to_string(info.param.seed);
                         });

} // namespace
