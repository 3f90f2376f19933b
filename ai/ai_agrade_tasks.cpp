// Stand-in until A-grade tasks are built: every function does nothing and gives a neutral result.
#include "ai/ai_player.h"

void aiContinueAGradeStack() {}
void aiReleaseAGradeStack() {}
void aiRunAGradeTask() {}
int16_t aiMoveAGradeStack(int16_t, int16_t) {
    return 0;
}
int16_t aiAGradeTaskForm(int16_t) {
    return 0;
}
int16_t aiAGradeTaskRuin(int16_t) {
    return 0;
}
int16_t aiAGradeTaskCity(int16_t, uint16_t) {
    return 0;
}
int16_t aiAGradeTaskItem(int16_t) {
    return 0;
}
int16_t aiAGradeTaskHero(int16_t) {
    return 0;
}
int16_t aiAGradeTaskChaseHero(int16_t) {
    return 0;
}
int16_t aiAGradeTaskSite(int16_t) {
    return 0;
}
void aiTakeItemsAt(int16_t, int16_t, int16_t) {}
