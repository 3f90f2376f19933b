#pragma once
// The windows of the hero menu.

#include <cstdint>

inline constexpr int32_t kHeroLevelsWindow = 20;
inline constexpr int32_t kHeroDeedsWindow = 70;

void heroInventoryOpen();
void heroDeedsOpen();
void heroLevelsOpen();
void itemSaleOpen();
