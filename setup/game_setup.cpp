// Stand-in until the setup page is built: the messages change nothing.
#include "setup/game_setup.h"

void gameSetupOpen() {}
void gameSetupPlayerLeft(int16_t) {}
void msgSideController(int16_t, int16_t, uint16_t) {}
void msgSideBonus(int16_t, int16_t) {}
void msgSideName(int16_t, const char*) {}
void msgSideShields(int16_t, const char*, const char*, const char*) {}
void msgSideSetup(int16_t, const uint8_t*) {}
void msgVictoryCondition(int16_t) {}
void msgTimeLimit(int16_t, int16_t) {}
void msgSetupReady(int16_t) {}
void msgSetupCancel() {}
