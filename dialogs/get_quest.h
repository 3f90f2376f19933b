#pragma once
// A hero in a city asks for a quest: Get Quest (window 39) offers the kinds the city's level
// allows; the quest choice (window 40) offers up to three quests of the chosen kind.

#include <cstdint>

void getQuestOpen(int16_t army);
void questChoiceOpen(int16_t army, uint16_t category);
// A battle was fought on the cell: either window closes when its hero's cell changed.
void getQuestOnTileChanged(int16_t x, int16_t y);
void questChoiceOnTileChanged(int16_t x, int16_t y);
