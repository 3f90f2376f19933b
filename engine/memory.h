// The engine's memory blocks and the machine's memory status.
#pragma once
#include <cstdint>

// A new block that never moves, or null.
void* xMemAlloc(uint32_t size);
// Frees a block from xMemAlloc; null is ignored.
void xMemFree(void* block);

// The machine's memory, in bytes except the load; values above 4 GB read 0xFFFFFFFF.
struct xMemoryStatus {
    uint32_t dwMemoryLoad; // percent of physical memory in use
    uint32_t dwTotalPhys;
    uint32_t dwAvailPhys;
    uint32_t dwTotalPageFile;
    uint32_t dwAvailPageFile;
    uint32_t dwTotalVirtual;
    uint32_t dwAvailVirtual;
};
static_assert(sizeof(xMemoryStatus) == 28);

void xGetMemoryStatus(xMemoryStatus* status);
