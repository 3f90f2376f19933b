// Stand-in until vectoring is built: every function does nothing and gives a neutral result.
#include "ai/ai_player.h"

void aiVectorPhase() {}
void aiVectorFromCities(uint16_t, uint16_t) {}
void aiSendArmiesToCity(int16_t, int16_t, uint16_t) {}
int16_t aiHeroBoundForCity(int16_t) {
    return 0;
}
void aiVectorArmy(int16_t, uint16_t) {}
