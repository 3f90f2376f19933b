// The engine's memory blocks and the machine's memory status.
#pragma once
#include <cstdint>

// A new block that never moves, or null.
void* xMemAlloc(uint32_t size);
// Frees a block from xMemAlloc; null is ignored.
void xMemFree(void* block);

// The machine's memory, in bytes except the load; 64-bit, as machines have more than 4 GB.
struct xMemoryStatus {
    uint32_t dwMemoryLoad; // percent of physical memory in use
    uint64_t dwTotalPhys;
    uint64_t dwAvailPhys;
    uint64_t dwTotalPageFile;
    uint64_t dwAvailPageFile;
    uint64_t dwTotalVirtual;
    uint64_t dwAvailVirtual;
};

void xGetMemoryStatus(xMemoryStatus* status);
