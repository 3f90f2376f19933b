#pragma once
// The report mini-map shared by the ruin and sites reports: placing it, drawing it and picking the
// map cell under a press on its hold area; and those reports' common controls.

#include <cstdint>

class xcEvent;

// (x, y), or the centre of the map view when either is negative.
void reportPointOrViewCentre(int16_t* x, int16_t* y);
// Places the mini-map at the dialog's corner in `mode` showing `item`.
void placeReportMiniMap(int16_t mode, int16_t item);
void drawReportMiniMap(int32_t x, int32_t y);
// The map cell under a press or drag on the hold area `area`; false when outside the map.
bool reportMiniMapCell(const xcEvent& ev, int32_t area, int16_t* tx, int16_t* ty);

// A report of the place nearest a point (ruins, sites): its controls, the mini-map mode that marks
// the place shown, how the nearest is found and how the window shows a place.
struct PlaceReport {
    int32_t nPick, nMenu, nClose;
    int16_t nMode;
    int16_t (*nearest)(int16_t x, int16_t y, bool visibleOnly);
    void (*fill)();
    int16_t* pShown;
};
void placeReportRefresh(const PlaceReport& report);
// A press or drag on the hold area picks the place nearest it; Close and the reports menu.
int16_t placeReportEvent(const PlaceReport& report, const xcEvent& ev);
