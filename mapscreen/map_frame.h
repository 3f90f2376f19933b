#pragma once
// The frames drawn around the map view and the mini-map (their post-draw callbacks).

#include <cstdint>

void drawMapFrame(int16_t bitmap, int16_t px, int16_t py);
void drawStrategicMapFrame(int16_t bitmap, int16_t dx, int16_t dy, int16_t x, int16_t y, int16_t w,
                           int16_t h);
