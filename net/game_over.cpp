// Stand-in until the end-of-play window is built: shows nothing.
#include "net/game_over.h"

void gameOverOpen() {}
void gameOverUpdate() {}
