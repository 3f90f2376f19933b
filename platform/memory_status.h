// The machine's memory as the about box shows it.
#pragma once
#include <cstdint>

namespace platform {

struct MemoryStatus {
    uint32_t loadPercent = 0; // physical memory in use
    uint64_t totalPhys = 0;
    uint64_t availPhys = 0;
    uint64_t totalPageFile = 0; // memory plus swap
    uint64_t availPageFile = 0;
    uint64_t totalVirtual = 0; // this process's address space
    uint64_t availVirtual = 0;
};

// From /proc/meminfo (sysinfo when it cannot be read); fields stay 0 where nothing answers.
MemoryStatus memoryStatus();

} // namespace platform
