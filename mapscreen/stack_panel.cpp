// Stand-in until the stack panel is built: there is no Move All to stop and no grouping.
#include "mapscreen/stack_panel.h"

void stopMoveAll(int16_t) {}
void moveAllStacks() {}
void groupStackArmies(int16_t, int16_t) {}
void vectorSelectedStack() {}
