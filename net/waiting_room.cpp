// Stand-in until the waiting room is built: versions are not compared.
#include "net/waiting_room.h"

void netWaitingRoomOpen() {}
void msgPlayerVersion(int16_t, const char*) {}
void netWaitingRoomRemovePlayer(int16_t) {}
