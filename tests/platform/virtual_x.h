// An Xvfb of its own for the SDL backend's tests, and a guard that keeps the system libraries'
// lifelong allocations out of the leak report.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define DV3_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DV3_LSAN 1
#endif
#endif
#ifdef DV3_LSAN
#include <sanitizer/lsan_interface.h>
#endif

extern char** environ;

namespace dv3test {

// An Xvfb of its own, on a display number it picks itself.
class VirtualX {
public:
    VirtualX() {
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        char* argv[] = {
            const_cast<char*>("Xvfb"),      const_cast<char*>("-displayfd"), const_cast<char*>("3"),
            const_cast<char*>("-screen"),   const_cast<char*>("0"),          const_cast<char*>("800x600x24"),
            const_cast<char*>("-nolisten"), const_cast<char*>("tcp"),        nullptr};
        if (posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv, environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        // Xvfb writes its display number once it accepts clients.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (pid > 0 && poll(&p, 1, 10000) == 1) {
            char c;
            if (read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(fds[0]);
        if (!number.empty()) display = ":" + number;
    }
    ~VirtualX() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    std::string display;

private:
    pid_t pid = -1;
};

// The system libraries under SDL (the message bus, the X libraries it loads and unloads) keep
// small allocations for the life of the process; they are not ours to report.
struct SystemLibraryAllocations {
#ifdef DV3_LSAN
    SystemLibraryAllocations() {
        __lsan_disable();
    }
    ~SystemLibraryAllocations() {
        __lsan_enable();
    }
#endif
};

} // namespace dv3test
