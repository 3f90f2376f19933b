// Time as the game sees it: a millisecond clock from program start, sleep, and calendar time.
#pragma once
#include <cstdint>
#include <ctime>

namespace platform {

// Milliseconds since program start. Wraps after about 49 days; compare values with msReached / msElapsed.
uint32_t msClock();
// The same on the real clock, also while the virtual one is set: what another program does takes
// real time.
uint32_t msRealClock();

// True when `now` is at or past `deadline`, also across a wrap of the clock.
inline bool msReached(uint32_t now, uint32_t deadline) {
    return static_cast<int32_t>(now - deadline) >= 0;
}

// Milliseconds from `since` to `now`, also across a wrap.
inline uint32_t msElapsed(uint32_t now, uint32_t since) {
    return now - since;
}

void sleepMs(uint32_t ms);

// Calendar time in seconds (the C runtime's time()).
std::time_t calendarTime();
// From now on calendarTime() answers `at` (0: the real time again): a scripted session's dice seeds
// and clock are the same on every run.
void setFixedCalendarTime(std::time_t at);

// A virtual clock for tests: while set, msClock() answers its value and sleepMs() advances it.
void setVirtualClock(bool on, uint32_t startMs = 0);
void advanceVirtualClock(uint32_t ms);

} // namespace platform
