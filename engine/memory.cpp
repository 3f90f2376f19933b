/*
 * Wraps the C heap and copies out the platform's memory figures.
 */
#include "engine/memory.h"

#include <cstdlib>

#include "platform/memory_status.h"

void* xMemAlloc(uint32_t size) {
    // malloc(0) may return null, so one byte is asked for and null keeps meaning failure.
    return std::malloc(size == 0 ? 1 : size);
}

void xMemFree(void* block) {
    std::free(block);
}

void xGetMemoryStatus(xMemoryStatus* status) {
    if (!status) return;
    platform::MemoryStatus m = platform::memoryStatus();
    *status = xMemoryStatus{m.loadPercent,   m.totalPhys,    m.availPhys,   m.totalPageFile,
                            m.availPageFile, m.totalVirtual, m.availVirtual};
}
