#include "engine/memory.h"

#include <algorithm>
#include <cstdlib>

#include "platform/memory_status.h"

void* xMemAlloc(uint32_t size) {
    return std::malloc(size == 0 ? 1 : size);
}

void xMemFree(void* block) {
    std::free(block);
}

void xGetMemoryStatus(xMemoryStatus* status) {
    if (!status) return;
    platform::MemoryStatus m = platform::memoryStatus();
    auto clamp = [](uint64_t v) { return static_cast<uint32_t>(std::min<uint64_t>(v, 0xFFFFFFFFu)); };
    *status = xMemoryStatus{m.loadPercent,          clamp(m.totalPhys),     clamp(m.availPhys),
                            clamp(m.totalPageFile), clamp(m.availPageFile), clamp(m.totalVirtual),
                            clamp(m.availVirtual)};
}
