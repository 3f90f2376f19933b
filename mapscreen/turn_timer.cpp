// Stand-in until the turn time limit is built: keeps the deadline, never times out.
#include "mapscreen/turn_timer.h"

#include "platform/clock.h"
#include "world/game_state.h"

namespace {
uint32_t gTurnDeadline = 0;
}

void startTurnTimer() {
    setTurnTimer(optTurnTimer(g.Options) * 30000u);
}
void setTurnTimer(uint32_t ms) {
    gTurnDeadline = platform::msClock() + ms;
}
uint32_t getTurnDeadline() {
    return gTurnDeadline;
}
void suspendTurnTimer() {
    setTurnTimer(10000000u);
}
bool checkTurnTimeout() {
    return false;
}
bool updateTimeoutCursor() {
    return false;
}
