#pragma once
// The commands on the current side's selected stack: which are available, and the raze
// confirmation.

#include <cstdint>

inline constexpr int kStackCommandFlags = 17;
struct StackCommandFlags {
    uint8_t f[kStackCommandFlags];
};

void getStackCommandStates(StackCommandFlags& flags); // for the current side
void razeConfirmOpen(int16_t isSite, int16_t index);  // 0 a city, 1 a site
