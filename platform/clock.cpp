/*
 * Answers time from the real clocks or from values set by the caller, held in atomics so that
 * threads can read them without a lock.
 */
#include "platform/clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace platform {
namespace {
const auto kStart = std::chrono::steady_clock::now();
std::atomic<bool> gVirtual{false};
std::atomic<uint32_t> gVirtualMs{0};
std::atomic<std::time_t> gFixedCalendar{0};
} // namespace

uint32_t msClock() {
    if (gVirtual.load()) return gVirtualMs.load();
    return msRealClock();
}

uint32_t msRealClock() {
    auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - kStart);
    // Keeps the low 32 bits: 4,294,967,295 is followed by 0.
    return static_cast<uint32_t>(ms.count());
}

void sleepMs(uint32_t ms) {
    if (gVirtual.load()) {
        // Returns at once; the sleep shows only as a later msClock().
        gVirtualMs.fetch_add(ms);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::time_t calendarTime() {
    const std::time_t fixed = gFixedCalendar.load();
    return fixed != 0 ? fixed : std::time(nullptr);
}

void setFixedCalendarTime(std::time_t at) {
    gFixedCalendar.store(at);
}

void setVirtualClock(bool on, uint32_t startMs) {
    // The value goes in before the switch, so a thread that sees the virtual clock on does not
    // read an older time.
    gVirtualMs.store(startMs);
    gVirtual.store(on);
}

void advanceVirtualClock(uint32_t ms) {
    gVirtualMs.fetch_add(ms);
}

} // namespace platform
