#pragma once
// The vectoring window: the player draws targets between the current side's cities on the dialog
// mini-map. Pressing a city clears its target, dragging draws the line to the city under the
// pointer, releasing sets it; in move-all mode a press on A and then on B sends every city that
// vectored to A to B instead.

#include <cstdint>

extern int16_t gVectorSource;   // city pressed on the mini-map, -1 none
extern uint8_t gVectorRedirect; // move-all mode
extern int16_t gRedirectFrom;   // -1 none
extern int16_t gRedirectTo;
extern uint8_t gVectorMapDirty; // rebuild the mini-map when the window is next uncovered

void vectoringOpen();
// A city changed owner.
void vectoringOnCityChanged(int16_t city);
// A city's target changed (MSG_CITY_VECTOR).
void vectoringOnVectorChanged(int16_t city);

// The window's mini-map events, each given the current side's city nearest the map cell under
// the pointer (-1 when the side has none).
void vectoringPress(int16_t city);
void vectoringDrag(int16_t city);
void vectoringRelease(int16_t city);
void vectoringSetMoveAll(bool on);
// Clears the targets of the current side's cities.
void vectoringClearAll();
// Cities of the side that have a target: "Clear all" and move-all are offered only when above 0.
int16_t countVectoringCities(int16_t side);
// The current side's city nearest the cell (the city at the pointer).
int16_t vectoringCityAt(int16_t x, int16_t y);
