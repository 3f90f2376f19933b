// Stand-in until the map frame is built: draws nothing.
#include "mapscreen/map_frame.h"

void drawMapFrame(int16_t, int16_t, int16_t) {}
void drawStrategicMapFrame(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t) {}
