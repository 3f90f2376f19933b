#pragma once
// The computer player's turn driver.

#include <cstdint>

void aiRunTurn(); // the computer side's whole turn, on the host
// clear: every side's record is marked uninitialised (AiSideRec.bInit = 0); always marks the city
// graph unbuilt; rebuild: builds it again at once. A new game passes (1, 1), a loaded game (1, 0).
void aiReset(uint16_t rebuild, uint16_t clear);
