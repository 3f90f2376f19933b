#pragma once
// About Game (window 89): the version, the machine's memory and this player's number.

#include <cstdint>

inline constexpr int32_t kAboutGameWindow = 89;
inline constexpr const char* kGameVersion = "1.02d";

void aboutGameOpen();

// A memory figure's line in megabytes (toward zero): used (total - available) and total.
struct MemoryMegabytes {
    int32_t nUsed, nTotal;
};
MemoryMegabytes memoryMegabytes(uint64_t total, uint64_t available);
