#pragma once
// The windows of the hero menu.

#include <cstdint>

void heroInventoryOpen();
void heroDeedsOpen();
void heroLevelsOpen();
void itemSaleOpen();
