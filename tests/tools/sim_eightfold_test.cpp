// The eight-side scenario under the headless driver: alone against seven computer sides, and as a
// network game of eight processes.
#include "tests/tools/sim_network_fixture.h"

namespace {

constexpr const char* kEightSides = "EIGHTFOLD";

TEST_F(SimNetwork, TheEightSideScenarioPlaysThirtyRoundsOfComputerSidesAlone) {
    SimProcess p(folder.root(), "alone",
                 {"--root", builtFolder(), "--scenario", kEightSides, "--computer", "all", "--turns", "30"});
    ASSERT_EQ(p.wait(150), 0) << p.err();
    const auto lines = turnLines(p.out());
    ASSERT_EQ(lines.size(), 240u) << "eight sides, thirty rounds";
    EXPECT_EQ(lines.back().rfind("turn 30 side 7 hash ", 0), 0u);
    // The sides reach each other's land and fight for it: the map leaves no side shut in.
    EXPECT_FALSE(linesWith(p.err(), "took city").empty()) << p.err();
}

TEST_F(SimNetwork, EightProcessesPlayTheEightSideScenarioInStep) {
    game.scenario = kEightSides;
    // Persons play sides 0 and 4, the computer the other six.
    const std::vector<std::string> computer = {"--computer", "1,2,3,5,6,7"};
    start(8, 5, computer, std::vector<std::vector<std::string>>(7, computer));
    const auto lines = finish();
    ASSERT_EQ(lines[0].size(), 40u);
    for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i], lines[0]) << "joiner " << i - 1;
}

} // namespace
