// Stand-in until the ruins phase is built: every function does nothing and gives a neutral result.
#include "ai/ai_player.h"

#include "rules/sage_gifts.h"

void aiRuinsPhase() {}
void aiHeroSeekRuins(int16_t) {}
int16_t aiGoSearchRuin(int16_t, int16_t) {
    return 0;
}
void aiContinueRuinStack(int16_t) {}
void aiClearRuinStack(int16_t) {}
void aiChooseSageGift(SageVisit& visit) {
    visit.nKind = SAGE_GEM;
    visit.nRow = 0;
}
void aiCountHiddenSections(uint16_t*) {}
int16_t aiCountHiddenCitiesNear(int16_t, int16_t, int16_t, int16_t) {
    return 0;
}
