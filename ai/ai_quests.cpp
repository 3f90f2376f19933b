// Stand-in until quest planning is built: every function does nothing and gives a neutral result.
#include "ai/ai_player.h"

void aiPlanQuests() {}
void aiPursueHardQuests() {}
void aiTryHardQuestAtCity(int16_t, int16_t) {}
int16_t aiRequestQuest(int16_t, uint16_t, uint16_t) {
    return 0;
}
int16_t aiHardQuestsNotNeeded() {
    return 0;
}
int16_t aiPursueCityVisitQuest() {
    return 0;
}
uint16_t aiChooseQuestStagingCity(int16_t, int16_t) {
    return 0;
}
void aiSetQuestAttackRole(int16_t, int16_t) {}
void aiClearQuestAttackRoles() {}
