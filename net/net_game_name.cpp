// Stand-in until network play is built: the game keeps no network name.
#include "net/net_game_name.h"

void msgGameName(const char*, int16_t) {}
void applyNetGameName() {}
