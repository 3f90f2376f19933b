// The real program on the headless backend, driven by an input script in a copy of the game folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/temp_folder.h"

extern char** environ;

namespace {

const std::string kGame = DV3_BINARY_DIR "/shell/dravans3";

class GameRunTest : public ::testing::Test {
protected:
    TempGameFolder folder;

    void SetUp() override {
        std::filesystem::copy(DV3_GAME_DIR, folder.root(), std::filesystem::copy_options::recursive |
                                                               std::filesystem::copy_options::overwrite_existing);
    }
    // The exit code of the game run in the folder with the script's lines (-1 when it did not end).
    int run(const std::string& script) {
        folder.write("test.script", script);
        const std::string scriptPath = folder.host("test.script"), errPath = folder.host("stderr.txt");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, folder.root().c_str());
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::string t = "60";
        char* argv[] = {const_cast<char*>("timeout"), t.data(), const_cast<char*>(kGame.c_str()),
                        const_cast<char*>("--headless"), const_cast<char*>("--input-script"),
                        const_cast<char*>(scriptPath.c_str()), nullptr};
        pid_t pid = -1;
        const int spawned = posix_spawnp(&pid, "timeout", &actions, nullptr, argv, environ);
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

} // namespace
