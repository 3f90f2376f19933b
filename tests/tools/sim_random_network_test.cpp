// A random map in a network game of four headless drivers: only the host is given the values; they
// reach the others as the random map page's messages, every machine writes the same files, and
// the game on them stays in step.
#include "tests/tools/sim_network_fixture.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>

#include "tools/sim/sim_options.h"

namespace {

// The files of the random map folder under a game folder, by name (the folders' letter case is
// the file layer's).
std::map<std::string, std::string> randomMapFiles(const std::filesystem::path& game) {
    const auto same = [](std::string a, const std::string& b) {
        std::transform(a.begin(), a.end(), a.begin(), [](unsigned char c) { return std::toupper(c); });
        return a == b;
    };
    std::map<std::string, std::string> files;
    for (const auto& top : std::filesystem::directory_iterator(game)) {
        if (!top.is_directory() || !same(top.path().filename().string(), "RANDSCEN")) continue;
        for (const auto& map : std::filesystem::directory_iterator(top.path())) {
            if (!same(map.path().filename().string(), "SIMRAND")) continue;
            for (const auto& file : std::filesystem::directory_iterator(map.path())) {
                std::ifstream in(file.path(), std::ios::binary);
                files[file.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
            }
        }
    }
    return files;
}

TEST_F(SimNetwork, FourProcessesWriteTheHostsRandomMapAndPlayItInStep) {
    game.scenario = dv3sim::kRandomScenario;
    start(4, 10, {"--random", "2,321,20,10,15,1"});
    const auto lines = finish();
    ASSERT_EQ(lines[0].size(), 40u);
    for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i], lines[0]) << "joiner " << i - 1;
    const auto host = randomMapFiles(folder.root() + "/host");
    ASSERT_TRUE(host.count("MAP.DAT") && host.count("CITY.DAT")) << "the host wrote the map";
    for (int i = 0; i < 3; ++i) {
        const auto joiner = randomMapFiles(folder.root() + "/joiner" + std::to_string(i));
        EXPECT_TRUE(joiner == host) << "joiner " << i << " wrote other files";
    }
}

} // namespace
