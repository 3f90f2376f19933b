#pragma once
// What the war rules show on the main map screen while it is the current window: the mini-map's
// default view, the followed cell, the status bar. Headless runs show nothing.

#include <cstdint>

// The main map screen is the window on top.
bool mapScreenCurrent();
// The mini-map back to its default view and drawn, and the window refreshed.
void redrawMiniMap();
// With the map screen current: the mini-map redrawn, the view on the cell (x < 0: left), the status
// bar brought up to date.
void showMapAfterBattle(int16_t side, int16_t x, int16_t y);
