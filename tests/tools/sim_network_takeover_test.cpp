// The host of a network game with computer sides killed in the middle of their turns: the next
// host plays them on, and the survivors stay in step.
#include "tests/tools/sim_network_fixture.h"

#include <algorithm>
#include <csignal>

namespace {

// Three players and the computer's sides 1 and 3: the host is killed (SIGKILL) in the middle of a
// computer side's turn, or between two of them. The next player hosts and plays the computer's
// turns on from where the old host stopped, the host's own side 0 among them from the next round:
// both survivors play every side's turn of every round to the end, in step.
TEST_F(SimNetwork, WhenTheHostIsKilledInOrBetweenComputerTurnsTheNewHostPlaysThemOn) {
    constexpr int kTurns = 6;
    const struct {
        const char* what;
        const char* killAfter; // the host's turn line after which it is killed
    } cases[] = {
        {"in side 1's turn", "turn 2 side 2 "}, // the persons' turns are over: side 1's begins
        {"between sides 1 and 3", "turn 2 side 1 "},
    };
    const std::vector<std::string> args = {"--computer", "1,3"};
    std::vector<SimGame> games(std::size(cases));
    for (size_t i = 0; i < games.size(); ++i)
        games[i].start(folder.host("kill" + std::to_string(i)), builtFolder(), 3, kTurns, args, {args, args});
    for (size_t i = 0; i < games.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        SimProcess& host = *games[i].procs[0];
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (host.out().find(cases[i].killAfter) == std::string::npos &&
               std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        host.signal(SIGKILL);
    }
    for (size_t i = 0; i < games.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        std::vector<std::vector<std::string>> lines;
        for (size_t p = 1; p < games[i].procs.size(); ++p) {
            EXPECT_EQ(games[i].procs[p]->wait(150), 0) << games[i].procs[p]->err();
            lines.push_back(turnLines(games[i].procs[p]->out()));
        }
        EXPECT_EQ(lines[1], lines[0]);
        // Each round: the persons' sides 0 (the host's, the computer's from round 3) and 2, then
        // the computer's 1 and 3.
        ASSERT_EQ(lines[0].size(), 4u * kTurns);
        for (int turn = 1; turn <= kTurns; ++turn)
            for (int side = 0; side < 4; ++side) {
                const std::string line =
                    "turn " + std::to_string(turn) + " side " + std::to_string(side) + " ";
                EXPECT_EQ(std::count_if(lines[0].begin(), lines[0].end(),
                                        [&](const std::string& l) { return l.rfind(line, 0) == 0; }),
                          1)
                    << line;
            }
    }
}

} // namespace
