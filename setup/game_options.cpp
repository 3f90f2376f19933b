// Stand-in until the options files and presets are built: the messages change nothing.
#include "setup/game_options.h"

void msgGameOptions(const OptionsRec&) {}
void msgOptionsPreset(int16_t) {}
void msgTurnTimer(int16_t) {}
