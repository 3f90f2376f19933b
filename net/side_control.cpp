// Stand-in until the side control window is built: it opens nothing.
#include "net/side_control.h"

void sideControlOpen() {}
