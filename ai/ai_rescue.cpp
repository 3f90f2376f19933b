// Stand-in until rescue is built: every function does nothing and gives a neutral result.
#include "ai/ai_player.h"

void doInitialRescue() {}
int16_t aiScanRescueTargets(int16_t, int16_t, RescueInfoRec*, uint16_t) {
    return 0;
}
void aiMoveRescue(RescueInfoRec*) {}
int16_t aiCityThreat(int16_t) {
    return 0;
}
