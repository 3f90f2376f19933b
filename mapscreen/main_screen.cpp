// Stand-in until the main screen is built: opens no window.
#include "mapscreen/main_screen.h"

void mainScreenOpen(int16_t) {}

uint8_t gMainScreenOpen = 0;
