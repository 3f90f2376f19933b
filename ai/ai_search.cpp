// Stand-in until search armies are built: every function does nothing and gives a neutral result.
#include "ai/ai_player.h"

void aiExposeHiddenCities(int16_t) {}
void aiNeutralCitiesPhase() {}
void aiExposeCity(int16_t, int16_t) {}
int16_t aiCityAreaSeenBy(int16_t, uint8_t) {
    return 0;
}
void aiSearchWithArmy(int16_t, int16_t) {}
int16_t aiMoveSearchArmy(int16_t, int16_t, uint16_t) {
    return 0;
}
int16_t scanSearchMap(int16_t, int16_t*, int16_t*, uint16_t) {
    return 0;
}
int16_t aiSearchCrowding(int16_t, int16_t) {
    return 0;
}
int16_t aiTestForAttackCity(int16_t) {
    return 0;
}
