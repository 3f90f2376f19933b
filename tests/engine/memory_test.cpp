/*
 * Exercises allocating and freeing at ordinary, zero and null edges, then checks the reported
 * memory figures for consistency.
 */
#include "engine/memory.h"

#include <cstring>
#include <gtest/gtest.h>

TEST(Memory, BlocksAndStatus) {
    void* block = xMemAlloc(100);
    ASSERT_NE(block, nullptr);
    std::memset(block, 0xAB, 100);
    xMemFree(block);
    void* empty = xMemAlloc(0);
    // A zero-byte request must still yield a pointer, so callers can treat null as failure.
    EXPECT_NE(empty, nullptr);
    xMemFree(empty);
    xMemFree(nullptr);

    xMemoryStatus status{};
    xGetMemoryStatus(&status);
    EXPECT_GT(status.dwTotalPhys, 0u);
    EXPECT_LE(status.dwAvailPhys, status.dwTotalPhys);
    EXPECT_LE(status.dwMemoryLoad, 100u);
}
