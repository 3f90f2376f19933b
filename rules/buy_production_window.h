#pragma once
// The buying window over the production screen.

#include <cstdint>

inline constexpr int32_t kBuyProductionDialog = 24;
inline constexpr uint32_t kBuyProductionList = 224;

// For the city of gBuyCity; false when the window cannot open.
bool buyProductionWindowOpen();
// A purchase for the city was applied: the choice starts again while the window is on top.
void buyProductionWindowBought(int16_t city);
