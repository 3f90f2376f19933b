/*
 * Notes SIGINT or SIGTERM in one flag that the program's loop polls and resets.
 */
#include "platform/term_signals.h"

#include <SDL.h>

#include <csignal>

namespace platform {
namespace {

volatile std::sig_atomic_t gTermSignal = 0;

extern "C" void onTermSignal(int signal) {
    gTermSignal = signal;
}

} // namespace

void installTermSignals() {
    // SDL reads this hint while it initialises, so the call belongs before SDL_Init.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction sa {};
    sa.sa_handler = onTermSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

int takeTermSignal() {
    const int signal = gTermSignal;
    if (signal != 0) gTermSignal = 0;
    return signal;
}

} // namespace platform
