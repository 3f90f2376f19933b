// Stand-in until side control is built: controllers stay as they are.
#include "net/side_control.h"

void msgSetSideHuman(int16_t, int16_t) {}

void sideControlOpen() {}
