// Stand-in until city roles and shared queries are built: every function does nothing and gives a neutral
// result.
#include "ai/ai_player.h"

void aiUpdateCityRoles(uint16_t) {}
int16_t aiIsHostile(int16_t) {
    return 0;
}
int16_t aiIsAttackableSide(int16_t) {
    return 0;
}
int16_t aiIsAttackTarget(int16_t) {
    return 0;
}
int16_t aiCellSeenBy(int16_t, int16_t, uint8_t) {
    return 0;
}
int16_t aiIsCityUnseen(int16_t) {
    return 0;
}
uint16_t aiNearestEnemyArmy(int16_t, int16_t, uint16_t*) {
    return 0;
}
int16_t aiArmiesInCity(int16_t, uint16_t*) {
    return 0;
}
void aiDeclareWarOn(int16_t) {}
void aiSetDiplomacyState(int16_t, uint16_t) {}
void aiRecordGoldGift(int16_t, int16_t, int16_t) {}
