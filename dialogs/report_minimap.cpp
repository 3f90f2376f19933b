/*
 * Turns presses on the shared strategic map into a choice of place for the report dialogs. A press
 * goes from window coordinates to a map cell and then to the nearest place; only a changed place
 * refills the window and moves the mark. The place shown lives in the report's own variable behind
 * pShown, so the report and this handler always see the same value.
 */
#include "dialogs/report_minimap.h"

#include "dialogs/dialog_conventions.h"
#include "dialogs/reports_menu.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "mapscreen/map_view.h"
#include "mapscreen/strategic_map.h"

void reportPointOrViewCentre(int16_t* x, int16_t* y) {
    // Zero is a usable coordinate. One negative value replaces both, so (-1, 12) becomes the
    // view's centre.
    if (*x >= 0 && *y >= 0) return;
    int16_t left = 0, top = 0, w = 0, h = 0;
    gMapView.getVisibleArea(&left, &top, &w, &h);
    *x = static_cast<int16_t>(left + w / 2);
    *y = static_cast<int16_t>(top + h / 2);
}

void placeReportMiniMap(int16_t mode, int16_t item) {
    if (gDialogStrategicMap.initInDialog(0, 0, 200, 250, nullptr, 1)) gDialogStrategicMap.setMode(mode, item);
}

void drawReportMiniMap(int32_t x, int32_t y) {
    gDialogStrategicMap.bRedraw = 1;
    gDialogStrategicMap.draw(0, static_cast<int16_t>(x), static_cast<int16_t>(y));
}

bool reportMiniMapCell(const xcEvent& ev, int32_t area, int16_t* tx, int16_t* ty) {
    const xcControl* c = gDialogStack.xFindControl(area);
    int16_t px = 0, py = 0;
    // An area that is not found gives false and leaves tx and ty untouched.
    return c && gDialogStrategicMap.localToMap(static_cast<int16_t>(ev.c - c->x1),
                                               static_cast<int16_t>(ev.d - c->y1), tx, ty, &px, &py);
}

void placeReportRefresh(const PlaceReport& report) {
    for (int32_t id : {report.nPick, report.nMenu, report.nClose}) xSetControlState(id, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

int16_t placeReportEvent(const PlaceReport& report, const xcEvent& ev) {
    if ((ev.nType == xk_EV_HELDPRESS || ev.nType == xk_EV_HELDDRAG) && ev.a == report.nPick) {
        int16_t tx = 0, ty = 0;
        if (!reportMiniMapCell(ev, report.nPick, &tx, &ty)) return 0;
        const int16_t place = report.nearest(tx, ty, true);
        // A drag sends many events over one place, and stopping here saves a refill for each.
        if (place == *report.pShown) return 0;
        *report.pShown = place;
        // fill takes no argument, so the new place must already be stored through pShown.
        report.fill();
        gDialogStrategicMap.setMode(report.nMode, place);
        placeReportRefresh(report);
        return 0;
    }
    if (dialogStandardEvent(ev) || ev.nType != xk_EV_ACTIVATED) return 0;
    if (ev.a == report.nClose) gDialogStack.xCloseDialog();
    if (ev.a == report.nMenu) reportsMenuOpen(static_cast<int16_t>(ev.c), static_cast<int16_t>(ev.d), 0);
    return 0;
}
