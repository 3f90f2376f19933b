// Runs the headless driver as separate processes, each with its own output files in a temporary
// game folder, and reads back the turn lines they print.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include "tests/support/temp_folder.h"
#include "tests/tools/game_folder_build.h"

extern char** environ;

inline std::string simProgram() {
    return DV3_BINARY_DIR "/tools/dv3-sim";
}

// The first scenario of our data set.
inline constexpr const char* kFirstScenario = "KALDMERE";

// A game folder of its own for one process below `parent`: the data compiler builds the first one,
// the others are copies of it (a sanitizer build compiles the art slowly, and players would time out).
inline std::string newGameFolder(const std::string& parent, const std::string& name) {
    namespace fs = std::filesystem;
    const std::string root = parent + "/" + name, first = parent + "/.built";
    if (!fs::exists(first + "/DATA/DRV3.RES") && !buildGameFolder(first)) return std::string();
    std::error_code error;
    fs::copy(first, root, fs::copy_options::recursive, error);
    return error ? std::string() : root;
}

inline std::string readText(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every start hero of the scenario in the game folder gets `exp` experience, so that its side's
// heroes have new levels to take from the first turn on.
inline void giveStartHeroesExperience(const std::string& game, uint16_t exp) {
    const std::filesystem::path ini = std::filesystem::path(game) / "SCENARIO" / kFirstScenario / "HERO.INI";
    std::string bytes = readText(ini.string());
    ASSERT_GE(bytes.size(), 2u);
    const size_t count = uint8_t(bytes[0]) | size_t(uint8_t(bytes[1])) << 8;
    constexpr size_t kRecord = 202, kExp = 30; // HeroIniRec
    ASSERT_EQ(bytes.size(), 2 + count * kRecord);
    for (size_t i = 0; i < count; ++i) {
        bytes[2 + i * kRecord + kExp] = char(exp & 0xFF);
        bytes[2 + i * kRecord + kExp + 1] = char(exp >> 8);
    }
    std::ofstream(ini, std::ios::binary | std::ios::trunc) << bytes;
}

// The lines of a log that hold `what`.
inline std::vector<std::string> linesWith(const std::string& log, const std::string& what) {
    std::vector<std::string> found;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.find(what) != std::string::npos) found.push_back(line);
    return found;
}

// The "turn T side S hash H" lines of an output.
inline std::vector<std::string> turnLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("turn ", 0) == 0) lines.push_back(line);
    return lines;
}

class SimProcess {
public:
    // Starts dv3-sim with the arguments, in the folder `from` when given; its output goes to
    // <dir>/<name>.out and .err.
    SimProcess(const std::string& dir, const std::string& name, const std::vector<std::string>& args,
               const std::string& from = "")
        : out_(dir + "/" + name + ".out"), err_(dir + "/" + name + ".err") {
        std::vector<std::string> argv = {simProgram()};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> raw;
        raw.reserve(argv.size() + 1);
        for (std::string& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&files, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (!from.empty()) posix_spawn_file_actions_addchdir_np(&files, from.c_str());
        if (posix_spawn(&pid_, raw[0], &files, nullptr, raw.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&files);
    }
    ~SimProcess() { killNow(); }
    // Ends the process at once, as a machine that crashes or loses its power.
    void killNow() {
        if (pid_ <= 0 || done_) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        done_ = true;
    }
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    // Sends the signal to the process while it runs (SIGKILL: as a machine that fails at once).
    void signal(int number) {
        if (pid_ > 0 && !done_) kill(pid_, number);
    }
    // The exit code, or -1 when it had to be killed after the timeout (or died of a signal).
    int wait(int seconds = 60) {
        if (pid_ <= 0) return -1;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
                done_ = true;
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        done_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string out() const { return readText(out_); }
    std::string err() const { return readText(err_); }
    // A host's port, from its first line "listening on PORT"; 0 when it does not come.
    uint16_t port(int seconds = 10) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end) {
            const std::string text = out();
            if (const auto at = text.find("listening on ");
                at != std::string::npos && text.find('\n', at) != std::string::npos)
                return static_cast<uint16_t>(std::stoi(text.substr(at + 13)));
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return 0;
    }

private:
    std::string out_, err_;
    pid_t pid_ = -1;
    bool done_ = false;
};
