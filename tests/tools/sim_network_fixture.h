// Several processes of the headless driver as one network game on 127.0.0.1, each in a game folder
// of its own.
#pragma once
#include "tests/tools/sim_test_support.h"

#include "rules/combat_options.h"

#include <memory>
#include <string>
#include <vector>

// One network game of the first scenario: a host for `players` and the joiners it waits for, each
// process in a game folder of its own (copied from `built`), as on machines of their own. Joiner i
// gets the extra arguments of joinerArgs[i] (when given). Another scenario may be set before the
// start; the built-in test game needs no folder to copy (`built` empty).
struct SimGame {
    std::vector<std::unique_ptr<SimProcess>> procs;
    uint16_t port = 0;
    std::string scenario = kFirstScenario;

    void start(const std::string& dir, const std::string& built, int players, int turns,
               const std::vector<std::string>& hostArgs,
               const std::vector<std::vector<std::string>>& joinerArgs = {}, int joiners = -1) {
        std::filesystem::create_directories(dir);
        auto common = [&](const std::string& name) {
            const std::string root = dir + "/" + name;
            std::error_code ec;
            if (built.empty())
                std::filesystem::create_directories(root, ec);
            else
                std::filesystem::copy(built, root, std::filesystem::copy_options::recursive, ec);
            EXPECT_FALSE(ec) << ec.message();
            return std::vector<std::string>{
                "--root", root, "--scenario", scenario, "--turns", std::to_string(turns), "--timeout", "20"};
        };
        // Every folder is ready before the host starts: the host waits for its players only so long.
        if (joiners < 0) joiners = players - 1;
        std::vector<std::vector<std::string>> joinerCommon;
        joinerCommon.reserve(static_cast<size_t>(joiners));
        for (int i = 0; i < joiners; ++i) joinerCommon.push_back(common("joiner" + std::to_string(i)));
        std::vector<std::string> args = common("host");
        args.insert(args.end(), {"--host", "0", "--players", std::to_string(players)});
        args.insert(args.end(), hostArgs.begin(), hostArgs.end());
        procs.push_back(std::make_unique<SimProcess>(dir, "host", args));
        port = procs[0]->port();
        ASSERT_NE(port, 0) << procs[0]->err();
        for (int i = 0; i < joiners; ++i) {
            const std::string name = "joiner" + std::to_string(i);
            args = joinerCommon[i];
            args.insert(args.end(), {"--join", "127.0.0.1:" + std::to_string(port)});
            if (i < static_cast<int>(joinerArgs.size()))
                args.insert(args.end(), joinerArgs[i].begin(), joinerArgs[i].end());
            procs.push_back(std::make_unique<SimProcess>(dir, name, args));
        }
    }
    // Waits for every process, each for at most `seconds` (a guard against a hang, not a time goal:
    // under the sanitizers on a loaded machine a game of seconds takes a minute); their turn lines.
    std::vector<std::vector<std::string>> finish(int code = 0, int seconds = 150) {
        std::vector<std::vector<std::string>> lines;
        for (auto& p : procs) {
            EXPECT_EQ(p->wait(seconds), code) << p->err();
            lines.push_back(turnLines(p->out()));
        }
        return lines;
    }
};

// The combat options a game folder's machine starts with (DATA\COMBAT.DAT).
inline void writeCombatOptions(const std::string& game, const CombatOptions& options) {
    uint8_t bytes[kCombatFileSize];
    options.toBytes(bytes);
    std::ofstream(std::filesystem::path(game) / "DATA" / "COMBAT.DAT", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

class SimNetwork : public ::testing::Test {
protected:
    void start(int players, int turns, const std::vector<std::string>& hostArgs,
               const std::vector<std::vector<std::string>>& joinerArgs = {}, int joiners = -1) {
        game.start(folder.root(), builtFolder(), players, turns, hostArgs, joinerArgs, joiners);
        port = game.port;
    }
    std::vector<std::vector<std::string>> finish(int code = 0, int seconds = 150) {
        return game.finish(code, seconds);
    }
    // The game folder the data compiler builds, once for every process of the test.
    const std::string& builtFolder() {
        if (built.empty()) built = newGameFolder(folder.root(), "built");
        EXPECT_FALSE(built.empty());
        return built;
    }
    TempGameFolder folder;
    SimGame game;
    std::vector<std::unique_ptr<SimProcess>>& procs = game.procs;
    uint16_t port = 0;
    std::string built;
};
