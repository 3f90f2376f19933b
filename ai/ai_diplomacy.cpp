// Stand-in until diplomacy is built: every function does nothing and gives a neutral result.
#include "ai/ai_player.h"

void aiInitDiplomacy() {}
void aiComputeHatred(int16_t, uint16_t) {}
int16_t aiChooseEnemy() {
    return 0;
}
void aiUpdateDiplomacy() {}
void aiRecordIncident(int16_t, int16_t, int16_t, int16_t) {}
