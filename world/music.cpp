// Stand-in until music is built: nothing plays.
#include "world/music.h"

void playMusic(uint16_t, int16_t, bool) {}
void stopMusic() {}
