// Stand-in until A-grade targets are built: every function does nothing and gives a neutral result.
#include "ai/ai_player.h"

void aiEvaluateAGradeTargets() {}
int16_t aiCountNearbyOpportunities(int16_t, int16_t) {
    return 0;
}
void aiRateRuinTarget() {}
void aiRateSiteTarget() {}
void aiRateHeroTarget() {}
void aiRateFormCityTarget() {}
void aiRateNeutralCityTarget() {}
void aiRateEnemyCityTarget() {}
void aiRateQuestTarget() {}
void aiRateItemTarget() {}
void aiChooseAGradeTask(uint16_t*, uint16_t*) {}
