/*
 * Takes one snapshot of the memory figures and checks relations between them, since the amounts
 * differ by machine.
 */
#include "platform/memory_status.h"

#include <gtest/gtest.h>

TEST(MemoryStatus, AnswersConsistentFigures) {
    platform::MemoryStatus m = platform::memoryStatus();
    EXPECT_GT(m.totalPhys, 0u);
    EXPECT_LE(m.availPhys, m.totalPhys);
    EXPECT_LE(m.loadPercent, 100u);
    EXPECT_GE(m.totalPageFile, m.totalPhys);
    EXPECT_GT(m.totalVirtual, 0u);
    EXPECT_LE(m.availVirtual, m.totalVirtual);
}
