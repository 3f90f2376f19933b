// The real program on the headless backend ended by SIGTERM or SIGINT, as `timeout`, a desktop's
// log-out or a service manager end it: at once, without asking, through the program's own quit.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/temp_folder.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

const std::string kGame = DV3_BINARY_DIR "/shell/dravans3";

// Waits up to `limit` for the child; -1 when it is still running.
int waitFor(pid_t pid, int& status, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const pid_t got = waitpid(pid, &status, WNOHANG);
        if (got == pid) return 0;
        if (got < 0 || std::chrono::steady_clock::now() >= end) return -1;
        std::this_thread::sleep_for(20ms);
    }
}

TEST(GameSignalTest, TermAndInterruptEndTheGameAsAQuitWithoutAskingWhateverIsOnScreen) {
    struct Case {
        const char* name;
        int signal;
        const char* upTo; // the script's lines before it marks itself ready
    } const cases[] = {
        {"term in the main menu", SIGTERM, "wait-main\n"},
        {"interrupt in the main menu", SIGINT, "wait-main\n"},
        // A close asks "Quit?" first; a signal does not wait for the answer.
        {"term over the quit question", SIGTERM, "wait-main\nclose\nwait-window 196\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempGameFolder folder;
        std::filesystem::copy(DV3_GAME_DIR, folder.root(), std::filesystem::copy_options::recursive);
        folder.write("test.script", std::string(c.upTo) + "shot ready.bmp\nsleep 600000\n");
        const std::string script = folder.host("test.script");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, folder.root().c_str());
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        const char* argv[] = {kGame.c_str(), "--headless", "--input-script", script.c_str(), nullptr};
        pid_t pid = -1;
        ASSERT_EQ(posix_spawn(&pid, kGame.c_str(), &actions, nullptr, const_cast<char**>(argv), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        // Ready once the shot is there.
        for (int i = 0; i < 3000 && !folder.exists("ready.bmp") && waitpid(pid, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(20ms);
        ASSERT_TRUE(folder.exists("ready.bmp")) << "the game did not get to the screen";
        std::this_thread::sleep_for(200ms);
        kill(pid, c.signal);
        if (waitFor(pid, status, 20s) != 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            FAIL() << "the game did not end on the signal";
        }
        ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself, not by the program's quit";
        EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal);
    }
}

} // namespace
