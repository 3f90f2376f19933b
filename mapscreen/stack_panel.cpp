// Stand-in until the stack panel is built: there is no Move All to stop.
#include "mapscreen/stack_panel.h"

void stopMoveAll(int16_t) {}
