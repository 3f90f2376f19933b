// The engine's notion of time: the 100 ms tick with four periodic callbacks counted in ticks,
// deadline waits on the monotonic clock, and a wait that ends early on a key or a click.
#pragma once
#include <cstddef>
#include <cstdint>

class xcEvent;

class xcTimer {
public:
    using Callback = void (*)();
    static constexpr int kSlots = 4;
    static constexpr uint32_t kIdleId = 666; // before the start
    static constexpr uint32_t kViewTimerId = 1;

    uint32_t bActive = 0;
    uint32_t dwTimerId = kIdleId;
    uint32_t dwDeadline = 0; // millisecond clock at which the current wait ends (wrap-safe)
    Callback apfnCallbacks[kSlots] = {};
    int16_t anPeriods[kSlots] = {};
    int16_t anCounters[kSlots] = {};

    ~xcTimer();

    int16_t xStart();
    void xStop();
    // One 100 ms tick: posts event 10 and runs the periodic slots in order.
    void xOnTimer();
    void xSetPeriodic(int slot, Callback callback, int16_t period);
    // Units: 0 = 100 ms, 1 = 50 ms, 2 = 10 ms, 3 = 2 ms; any other unit sets the deadline to now.
    void xSetDeadline(int16_t n, int unit);
    // Waits until the deadline, with the engine's idle tick when asked; handles no window messages,
    // but presents what was drawn and lets the pointer follow the mouse.
    void xWaitDeadline(bool tick);
    void xDelay(int16_t n, int unit, bool tick);
    // Waits up to n units while the program runs on; the first key (5), press on a held control (11)
    // or click no control took (19, 20), or null when the time passed or a quit was requested.
    xcEvent* xWaitOrInput(int16_t n, int unit);

    static uint32_t xUnitMs(int unit); // 0 for an unknown unit
};

extern xcTimer gTimer;

// "HH:MM:SS" of the local time of day; buffer of at least 9 bytes.
char* xGetTimeString(char* buffer);
// "%ld:%02ld" of minutes and seconds; buffer of at least 24 bytes.
char* xFormatMinSec(long seconds, char* buffer);
