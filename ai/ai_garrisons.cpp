// Stand-in until garrisons are built: every function does nothing and gives a neutral result.
#include "ai/ai_player.h"

void aiCleanUpCities() {}
void cleanUpCity(int16_t, uint16_t) {}
int16_t aiGarrisonSize(int16_t) {
    return 0;
}
void aiPlaceArmy(int16_t, int8_t, int16_t, int16_t, int8_t) {}
void aiOrderGarrisonList(int16_t) {}
void aiTakeFromGarrisonList(int16_t) {}
void aiHeroTakeCityItems(int16_t, int16_t) {}
void aiReleaseArmy(int16_t, int16_t) {}
void aiDisbandArmy(int16_t) {}
void aiCleanUpCrowdedCities() {}
