// Stand-in until army moves are built: every function does nothing and gives a neutral result.
#include "ai/ai_player.h"

void aiMoveArmies(uint16_t) {}
int16_t aiPlayStack(int16_t, int16_t, uint16_t) {
    return 0;
}
int16_t aiGatherTaskStack(int16_t, int16_t, int16_t, uint16_t*) {
    return 0;
}
int16_t aiCheckCityTarget(int16_t, uint16_t, int16_t*, int16_t*) {
    return 0;
}
int16_t aiCheckCityMove(int16_t, int16_t*, int16_t*) {
    return 0;
}
int16_t aiSwitchToCityMove(int16_t, int16_t*, int16_t*) {
    return 0;
}
int16_t aiSwitchToCityDirect(int16_t, int16_t*, int16_t*) {
    return 0;
}
int16_t aiIsNextToCity(int16_t, int16_t, int16_t) {
    return 0;
}
void aiResolveCityTask() {}
int16_t aiAttackBlocker(uint16_t*) {
    return 0;
}
void aiAttackCity(int16_t, int16_t, int16_t) {}
void aiMaybeStartRazing() {}
int16_t aiShouldRazeCity(int16_t, uint16_t) {
    return 0;
}
