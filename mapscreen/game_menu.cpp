// Stand-in until the in-game menu is built: resigning changes nothing.
#include "mapscreen/game_menu.h"

void msgResign(int16_t, int16_t) {}

void confirmResign() {}
