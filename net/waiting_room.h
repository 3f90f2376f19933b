#pragma once
// The network waiting room.

#include <cstdint>

void msgPlayerVersion(int16_t player, const char* version);
void netWaitingRoomRemovePlayer(int16_t player);
