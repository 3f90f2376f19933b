#pragma once
// What the war rules show on the main map screen while it is the current window: the mini-map's
// default view, the followed cell, the status bar. A program that shows no screen (the headless
// driver, tests) shows nothing.

#include <cstdint>

// The program shows its main screen to a person: the window program says so at its start.
void setMapScreenShown(bool shown);
// The main map screen is the window on top of a program that shows it.
bool mapScreenCurrent();
// The mini-map back to its default view and drawn, and the window refreshed.
void redrawMiniMap();
// With the map screen current: the mini-map redrawn, the view on the cell (x < 0: left), the status
// bar brought up to date.
void showMapAfterBattle(int16_t side, int16_t x, int16_t y);
