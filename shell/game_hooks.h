// The game's side of the shell's start and end, installed by the program's entry point.
#pragma once
#include <cstdint>

struct xcGameHooks {
    bool (*pfnPreInitGame)() = nullptr;  // before any window exists; false ends the program
    int16_t (*pfnInitGame)() = nullptr;  // on the view's first timer tick: 0, or a start-up result
    bool (*pfnShutdownGame)() = nullptr; // on the way out
};
