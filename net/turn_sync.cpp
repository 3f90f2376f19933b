// Stand-in until network play is built: one machine, nothing to wait for.
#include "net/turn_sync.h"

void turnWaitOpen() {}
void sideAssignOpen() {}
void turnWaitPlayerLeft(int16_t) {}
void computerTurnPlayerLeft(int16_t) {}
void sideAssignPlayerLeft(int16_t) {}
void msgReadyForTurn(int16_t) {}
void msgAllReadyForTurn() {}
void msgAiTurnsDone() {}
void msgAiTurnsBegin(int16_t) {}
void msgAiTurnsEnd(int16_t) {}
void msgClaimSide(int16_t, int16_t, int16_t) {}
void msgSideClaimState(int16_t, int16_t, int16_t) {}
void msgSideAssignment(const uint8_t*, const uint8_t*) {}
void msgSideAssignmentCancel() {}
void msgAiProgress(int16_t, int16_t, int16_t) {}
