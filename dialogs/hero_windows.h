#pragma once
// The windows of the hero menu.

#include <cstdint>

void getQuestOpen(int16_t army); // the hero asks for a quest
void heroInventoryOpen();
void heroDeedsOpen();
void heroLevelsOpen();
void itemSaleOpen();
void questInfoOpen();
