// Network games of the headless driver that must stay in step: several processes on 127.0.0.1,
// each machine's turn lines compared with the others'.
#pragma once
#include "tests/tools/sim_network_fixture.h"

#include <string>
#include <vector>

class LockstepGame : public ::testing::Test {
protected:
    // The first scenario's game folder, built once for the test and copied for every process, with
    // battles shown without the replay's delays (a thirty-round war would take minutes).
    const std::string& builtFolder() {
        if (built.empty()) {
            built = newGameFolder(folder.root(), "built");
            CombatOptions quick;
            quick.nEventDelay = 0;
            if (!built.empty()) writeCombatOptions(built, quick);
        }
        EXPECT_FALSE(built.empty());
        return built;
    }
    // Whether this build's driver puts delays on the messages between its processes.
    static bool driverDelaysMessages() {
        TempGameFolder help;
        SimProcess p(help.root(), "help", {"--help"});
        return p.wait(10) == 0 && p.out().find("--net-delay") != std::string::npos;
    }
    TempGameFolder folder;
    std::string built;
};

// Every line of `lines[i]` for each process i in `from`, equal to the first one's.
inline void expectSameLines(const std::vector<std::vector<std::string>>& lines,
                            const std::vector<size_t>& from) {
    ASSERT_FALSE(from.empty());
    const auto& first = lines[from[0]];
    for (size_t i : from) EXPECT_EQ(lines[i], first) << "process " << i << " against process " << from[0];
}
