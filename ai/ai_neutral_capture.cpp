// Stand-in until neutral capture is built: every function does nothing and gives a neutral result.
#include "ai/ai_player.h"

int16_t aiRunNeutralPhase() {
    return 0;
}
int16_t neutralPhase(uint16_t, uint8_t*, uint16_t*) {
    return 0;
}
void aiHomeNeutralArmies(uint16_t*) {}
int16_t aiCityArmyLists(int16_t) {
    return 0;
}
void aiSortCityArmyLists() {}
int16_t aiCollectNeutralTargets(int16_t, uint16_t*) {
    return 0;
}
int16_t aiIsLinkUsable(int16_t, int16_t) {
    return 0;
}
void aiSendNeutralAttacks(int16_t, uint8_t*) {}
void aiSendSearchArmies(int16_t) {}
