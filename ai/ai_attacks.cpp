// Stand-in until attack planning is built: every function does nothing and gives a neutral result.
#include "ai/ai_player.h"

void aiBalanceAttacks() {}
void aiCheckCitiesForAttack() {}
void aiDecrementAndCheckAttacks() {}
int16_t aiFormAttack() {
    return 0;
}
void aiDeleteAttack() {}
int16_t aiChooseAttack(int16_t*, int16_t*) {
    return 0;
}
void aiReverseAttack(int16_t*, int16_t*) {}
int16_t aiCheckCityForAttack(int16_t, uint16_t, uint16_t) {
    return 0;
}
