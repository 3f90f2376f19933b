#pragma once
// A side's production at the start of its turn: stranded armies are lost, vectored armies arrive
// or turn back, and every city counts down and produces. Runs on every machine from the host's
// MSG_SIDE_PRODUCTION.

#include <cstdint>

// Set while this machine waits for the host's answer to its production request.
extern uint8_t gProductionWait;

// Handler of MSG_SIDE_PRODUCTION; for g.nCurSide it also rebuilds the arrival report.
void msgSideProduction(int16_t side);
// Asks the host for the side's production and runs engine passes until it has been applied.
void runSideProduction(int16_t side);
// A player left: when it was the host (player 0) the wait ends.
void stopProductionWait(int16_t player);

void postSideProduction(int16_t side);
void postSideProductionRequest(int16_t side);
