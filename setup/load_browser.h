#pragma once
// The saved-game browser and the network load agreement.

#include <cstdint>

void loadGameBrowserOpen();
void loadGameBrowserPlayerLeft(int16_t player);
void msgLoadQuery(const char* name);
void msgLoadAnswer(int16_t player, int16_t found);
