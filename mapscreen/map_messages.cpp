// Stand-in until the on-map messages are built: shows nothing, follows nothing.
#include "mapscreen/map_messages.h"

void postMapMessage(const char*, int16_t) {}
void clearMapMessages() {}
void clearChatLines() {}
void deferArmyLossNotice(int16_t, int16_t, int16_t, int16_t) {}
void followSelectedStack(int16_t) {}

void confirmNewGame() {}
void confirmQuit() {}
