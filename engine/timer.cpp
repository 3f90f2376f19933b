#include "engine/timer.h"

#include "engine/application.h"
#include "engine/event.h"
#include "engine/state_guard.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/input.h"

#include <cstdio>
#include <ctime>

xcTimer gTimer;

xcTimer::~xcTimer() {
    if (bActive) xStop();
}

int16_t xcTimer::xStart() {
    if (!bActive) {
        bActive = 1;
        dwTimerId = kViewTimerId;
    }
    return 0;
}

// The window timer itself belongs to the view, which stops its ticks when the program ends.
void xcTimer::xStop() {
    bActive = 0;
}

void xcTimer::xOnTimer() {
    int32_t x = 0, y = 0;
    platform::input().mousePosition(x, y); // the view covers the screen: its points are screen points
    xcEvent ev;
    ev.xSet(xk_EV_TIMER, 0, 0, x, y, -1, -1);
    ev.xPost();
    for (int i = 0; i < kSlots; ++i) {
        if (!apfnCallbacks[i]) continue;
        ++anCounters[i];
        if (anCounters[i] >= anPeriods[i]) {
            anCounters[i] = 0;
            const xcGuardedStep step("timer frame", -1, i, -1, "slot");
            apfnCallbacks[i]();
        }
    }
}

void xcTimer::xSetPeriodic(int slot, Callback callback, int16_t period) {
    if (slot < 0 || slot >= kSlots) return;
    apfnCallbacks[slot] = callback;
    anPeriods[slot] = period;
    anCounters[slot] = 0;
}

uint32_t xcTimer::xUnitMs(int unit) {
    switch (unit) {
    case 0:
        return 100;
    case 1:
        return 50;
    case 2:
        return 10;
    case 3:
        return 2;
    default:
        return 0;
    }
}

void xcTimer::xSetDeadline(int16_t n, int unit) {
    // A negative count gives a deadline already passed, as it did on the signed clock.
    int64_t span = static_cast<int64_t>(n) * xUnitMs(unit);
    dwDeadline = platform::msClock() + static_cast<uint32_t>(span < 0 ? 0 : span);
}

void xcTimer::xWaitDeadline(bool tick) {
    // Sleeps about a millisecond per pass instead of spinning a core. What was drawn meanwhile is
    // shown and the pointer follows the mouse; window messages wait for the loop.
    for (;;) {
        platform::input().followPointer();
        platform::display().presentIfRequested();
        if (platform::msReached(platform::msClock(), dwDeadline)) break;
        if (tick) gVorn.xTick();
        platform::sleepMs(1);
    }
}

void xcTimer::xDelay(int16_t n, int unit, bool tick) {
    xSetDeadline(n, unit);
    xWaitDeadline(tick);
}

xcEvent* xcTimer::xWaitOrInput(int16_t n, int unit) {
    xSetDeadline(n, unit);
    while (!platform::msReached(platform::msClock(), dwDeadline) && !gVorn.xQuitRequested()) {
        gVorn.xPumpOnce(false); // sleeps a millisecond when there was nothing to do
        xcEvent* ev = xGetNextEvent();
        if (!ev) continue;
        switch (ev->nType) {
        case xk_EV_KEY:
        case xk_EV_HELDPRESS:
        case xk_EV_LBUTTON:
        case xk_EV_RBUTTON:
            return ev;
        default:
            break; // other events are thrown away
        }
    }
    return nullptr;
}

char* xGetTimeString(char* buffer) {
    std::time_t now = platform::calendarTime();
    std::tm local{};
    localtime_r(&now, &local);
    if (std::strftime(buffer, 9, "%H:%M:%S", &local) == 0) buffer[0] = 0;
    return buffer;
}

char* xFormatMinSec(long seconds, char* buffer) {
    std::snprintf(buffer, 24, "%ld:%02ld", seconds / 60, seconds % 60);
    return buffer;
}
