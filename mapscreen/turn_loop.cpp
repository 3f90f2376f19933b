// Stand-in until the turn loop is built: no turn is handed on.
#include "mapscreen/turn_loop.h"

int32_t runTurnLoop() {
    return 0;
}
int32_t endTurn(int16_t) {
    return 0;
}
void msgEndTurn(int16_t) {}
void dropPlayerFromEndTurn(int16_t) {}
void msgAllEndedTurn() {}

uint8_t gPlayerEndedTurn[kTurnPlayers] = {};
