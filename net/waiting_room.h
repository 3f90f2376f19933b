#pragma once
// The network waiting room.

#include <cstdint>

// Over the main menu, once a run, when the session has more than one player.
void netWaitingRoomOpen();
void msgPlayerVersion(int16_t player, const char* version);
void netWaitingRoomRemovePlayer(int16_t player);
