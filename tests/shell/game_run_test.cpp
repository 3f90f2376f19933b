// The real program on the headless backend, driven by an input script in a copy of the game folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"
#include "tests/support/virtual_x.h"

namespace {

const std::string kGame = DV3_BINARY_DIR "/shell/dravans3";

class GameRunTest : public ::testing::Test {
protected:
    TempGameFolder folder;

    void SetUp() override {
        std::filesystem::copy(DV3_GAME_DIR, folder.root(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
    }
    // The exit code of the game run in the folder with the script's lines (-1 when it did not end),
    // on the headless backend unless a display is given (then SDL in a window on that X server).
    int run(const std::string& script, const std::string& xDisplay = "") {
        folder.write("test.script", script);
        const std::string scriptPath = folder.host("test.script"), errPath = folder.host("stderr.txt");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, folder.root().c_str());
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<std::string> args = {"timeout", "60", kGame, "--input-script", scriptPath};
        args.push_back(xDisplay.empty() ? "--headless" : "--window");
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "DISPLAY=", 8) != 0 && std::strncmp(*e, "DV3_DISPLAY=", 12) != 0)
                env.push_back(*e);
        if (!xDisplay.empty())
            for (const char* v :
                 {"SDL_VIDEODRIVER=x11", "SDL_RENDER_DRIVER=software", "SDL_AUDIODRIVER=dummy"})
                env.push_back(v);
        if (!xDisplay.empty()) env.push_back("DISPLAY=" + xDisplay);
        auto pointers = [](std::vector<std::string>& v) {
            std::vector<char*> p;
            for (auto& s : v) p.push_back(s.data());
            p.push_back(nullptr);
            return p;
        };
        std::vector<char*> argv = pointers(args), envp = pointers(env);
        pid_t pid = -1;
        const int spawned = posix_spawnp(&pid, "timeout", &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string errors() const { return folder.read("stderr.txt"); }
    static bool mainMenuBuilt() {
        for (const auto& e : std::filesystem::directory_iterator(DV3_SOURCE_DIR "/data/windows")) {
            std::ifstream in(e.path());
            std::string first;
            for (std::string line; std::getline(in, line);)
                if (line.rfind("[main 1]", 0) == 0) return true;
        }
        return false;
    }
};

TEST_F(GameRunTest, AStartUpThatFailsEndsWithItsResultAndTheWordedMessage) {
    std::filesystem::remove(folder.host("DATA/DRV3.RES"));
    EXPECT_EQ(run("sleep 100\n"), 7) << errors();
    EXPECT_NE(errors().find("DATA\\DRV3.RES is missing or damaged."), std::string::npos) << errors();
}

TEST_F(GameRunTest, AScriptThatCannotGoOnEndsTheProgramWithItsOwnCode) {
    EXPECT_EQ(run("wait-window 12345 300\n"), 3);
    EXPECT_NE(errors().find("input script line 1"), std::string::npos) << errors();
    EXPECT_EQ(run("jump 3\n"), 2) << "a line the script does not know stops it before the game starts";
}

TEST_F(GameRunTest, TheGameStartsInTheMainMenuAndAConfirmedQuitEndsItWithZero) {
    if (!mainMenuBuilt()) GTEST_SKIP() << "the main menu is not built yet";
    // The window's close button asks first: No keeps the game, Yes ends it.
    EXPECT_EQ(run("wait-main\n"
                  "close\n"
                  "wait-window 196\n"
                  "press 3\n"
                  "wait-main\n"
                  "close\n"
                  "wait-window 196\n"
                  "press 2\n"
                  "sleep 5000\n"
                  "wait-window 99999\n"),
              0)
        << errors();
    for (const char* made : {"SAVES", "NETSAVES", "EMAIL", "RANDSCEN"})
        EXPECT_TRUE(std::filesystem::is_directory(folder.host(made))) << made;
}

// What `make run` shows under a real X server: the SDL window with the main menu in its colours.
TEST_F(GameRunTest, UnderAnXServerTheWindowShowsTheMainMenu) {
    if (!mainMenuBuilt()) GTEST_SKIP() << "the main menu is not built yet";
    VirtualX x;
    if (x.display.empty()) GTEST_SKIP() << "no X server could be started (is Xvfb installed?)";
    ASSERT_EQ(run("wait-main\nshot menu.bmp\nclose\nwait-window 196\npress 2\nsleep 5000\n", x.display), 0)
        << errors();
    const std::string bmp = folder.read("menu.bmp");
    ASSERT_GT(bmp.size(), 1078u + 640u * 480u);
    // An 8-bit picture: the colour table, then the pixels. A shown menu uses many colours.
    std::vector<bool> used(256, false);
    int colours = 0;
    for (size_t i = 1078; i < bmp.size(); ++i)
        if (!used[static_cast<uint8_t>(bmp[i])]) {
            used[static_cast<uint8_t>(bmp[i])] = true;
            ++colours;
        }
    EXPECT_GT(colours, 8);
    const uint8_t* table = reinterpret_cast<const uint8_t*>(bmp.data()) + 54;
    int lit = 0;
    for (int c = 0; c < 256; ++c)
        if (used[static_cast<size_t>(c)] && table[c * 4] + table[c * 4 + 1] + table[c * 4 + 2] > 0) ++lit;
    EXPECT_GT(lit, 8) << "the palette is on, not blacked out";
}

} // namespace
