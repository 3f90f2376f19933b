// Stand-in until production is built: every function does nothing and gives a neutral result.
#include "ai/ai_player.h"

uint16_t gAiUpgradeDone{};
void aiPrepareProduction() {}
void aiClassifyArmyTypes() {}
void aiDefineSearchingArmy() {}
void aiResetUpgradeFlag() {}
void prodCity() {}
int16_t aiChooseProductionSlot(int16_t, int16_t*) {
    return 0;
}
uint16_t adviceArmy(uint16_t) {
    return 0;
}
int16_t aiArmyTypeValue(int16_t, int16_t) {
    return 0;
}
int16_t aiBuyAdvisedProduction(int16_t, uint16_t, uint16_t) {
    return 0;
}
void aiBuyProductionSlot(int16_t, int16_t) {}
int16_t spendOk(int32_t, int16_t, uint16_t, int16_t*) {
    return 0;
}
int16_t aiUpgradeCityForQuest(int16_t, uint16_t, uint16_t) {
    return 0;
}
void aiBuildUpCityPhase() {}
