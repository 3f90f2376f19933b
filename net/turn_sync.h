#pragma once
// Network turn synchronisation: the turn-start wait, the computer-turn barriers and the side
// assignment of a loaded network game.

#include <cstdint>

void turnWaitOpen();
void sideAssignOpen();
void turnWaitPlayerLeft(int16_t player);
void computerTurnPlayerLeft(int16_t player);
void sideAssignPlayerLeft(int16_t player);
void msgReadyForTurn(int16_t player); // -1 only re-checks
void msgAllReadyForTurn();
void msgAiTurnsDone();
void msgAiTurnsBegin(int16_t player);
void msgAiTurnsEnd(int16_t player);
void msgClaimSide(int16_t player, int16_t side, int16_t state);
void msgSideClaimState(int16_t player, int16_t side, int16_t state); // 0 free, 1 the player's, else computer
void msgSideAssignment(const uint8_t states[8], const uint8_t players[8]);
void msgSideAssignmentCancel();
// Sets the shown computer-turn progress, or adds to it capped at the maximum; kept within 0-99.
void msgAiProgress(int16_t value, int16_t relative, int16_t maximum);
