// Stand-in until the A-grade stack is built: every function does nothing and gives a neutral result.
#include "ai/ai_player.h"

void aiCheckAGradeFlyers() {}
int16_t aiGatherAGradeCandidates(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t) {
    return 0;
}
void aiFormAGradeStack(int16_t) {}
void aiResetAGradeStack() {}
bool aiIsInAGradeStack(int16_t) {
    return false;
}
void aiTestFormAGradeStack() {}
void aiTryAGradeStackWithHero(int16_t) {}
int16_t aiCompactAGradeStack() {
    return 0;
}
void aiCallReinforcements(int16_t, int16_t) {}
void aiRecruitInCity(int16_t, int16_t) {}
int16_t aiJoinAGradeStack(int16_t, int16_t, int16_t) {
    return 0;
}
