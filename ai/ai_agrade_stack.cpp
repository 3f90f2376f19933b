// Stand-in until the computer player is built: no grade-A stack is ever formed.
#include "ai/ai_agrade_stack.h"

bool aiIsInAGradeStack(int16_t) {
    return false;
}
