// The production report (window 67): the armies this turn's production made or brought to the
// current side's cities, five to a page, beside the mini-map of the side's production.
#include "dialogs/production_report.h"

#include <algorithm>

#include "dialogs/dialog_conventions.h"
#include "dialogs/reports.h"
#include "dialogs/reports_menu.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/text_format.h"
#include "engine/text_table.h"
#include "mapscreen/map_paint.h"
#include "mapscreen/strategic_map.h"
#include "world/game_state.h"

namespace {

// Pictures, numbers and lines are runs of consecutive ids, one for each row: row 2 uses 11, 16 and
// 21. The runs are five apart, so more rows would make them overlap.
enum : int32_t {
    kClose = 2,
    kMiniMap = 3,
    kMenu = 4,
    kCount = 5,
    kPrevious = 6,
    kNext = 7,
    kPage = 8,
    kFirstPicture = 9,
    kFirstNumber = 14,
    kFirstLine = 19,
};
constexpr int16_t kProductionMode = 6;
constexpr uint16_t kPageGroup = 5, kCountGroup = 116, kLineGroup = 117;
constexpr int16_t kSideBackground = 34;

// Counted from 0; fill adds 1 for the page number it shows.
int16_t gPage = 0;

// Clamped because the count bounds every index into g.Arrival.
int16_t entries() {
    return static_cast<int16_t>(std::clamp<int>(g.nArrival, 0, kMaxArrivals));
}

// A string missing from the table gives an empty text, so a null format never reaches
// xFormatString.
std::string text(uint16_t group, uint16_t variant, std::initializer_list<xcFormatArg> args) {
    const char* format = gTextTable.xGetString(group, variant);
    return format ? xFormatString(format, args) : std::string();
}

// The count line and the mini-map do not depend on the page and are set up on the first call only.
void fill(bool first) {
    const int16_t n = entries();
    if (first) {
        xMarkControlDirty(kMiniMap);
        // Variant 0 is the singular; no arrivals at all takes variant 1, like several.
        xSetLabelText(kCount, text(kCountGroup, n == 1 ? 0 : 1, {n}).c_str());
    }
    for (int r = 0; r < kProductionRows; ++r) {
        // On the second page (gPage 1) row 2 is entry 7, shown as "8.". Rows past the last entry
        // get empty texts, so nothing stays from the page before.
        const int i = gPage * kProductionRows + r;
        xMarkControlDirty(kFirstPicture + r);
        const bool shown = i < n;
        xSetLabelText(kFirstNumber + r, shown ? xFormatString("%d.", {i + 1}).c_str() : "");
        xSetLabelText(kFirstLine + r, shown ? productionLineText(g.Arrival[i]).c_str() : "");
    }
    xSetLabelText(kPage, text(kPageGroup, 0, {gPage + 1, productionPages(n)}).c_str());
}

void refresh() {
    const bool paged = entries() >= 2;
    for (int32_t id : {kPrevious, kNext}) xSetControlState(id, paged ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    xSetControlState(kMenu, xk_STATE_NORMAL);
    xSetControlState(kClose, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

int16_t onEvent(const xcEvent& ev) {
    if (dialogStandardEvent(ev) || ev.nType != xk_EV_ACTIVATED) return 0;
    const int16_t pages = productionPages(entries());
    if (ev.a == kClose) {
        gDialogStack.xCloseDialog();
    } else if (ev.a == kMenu) {
        reportsMenuOpen(static_cast<int16_t>(ev.c), static_cast<int16_t>(ev.d), 0);
    } else if (ev.a == kPrevious || ev.a == kNext) {
        // Wraps at both ends: with 3 pages, Previous on page 0 gives (0 + 2) % 3 = 2. Adding pages
        // - 1 avoids a negative remainder, and productionPages never returns 0, so the division is
        // always defined.
        gPage = static_cast<int16_t>((gPage + (ev.a == kNext ? 1 : pages - 1)) % pages);
        fill(false);
        refresh();
    }
    return 0;
}

void onHover(int32_t x, int32_t y, int32_t) {
    dialogStandardHover(x, y);
}

void paint(int32_t id, int32_t x, int32_t y, int32_t) {
    if (id == kMiniMap) {
        // Set before each draw, so the map is redrawn whenever its control is painted.
        gDialogStrategicMap.bRedraw = 1;
        gDialogStrategicMap.draw(0, static_cast<int16_t>(x), static_cast<int16_t>(y));
        return;
    }
    const int r = id - kFirstPicture;
    if (r < 0 || r >= kProductionRows) return;
    const int i = gPage * kProductionRows + r;
    const int16_t side = g.nCurSide;
    if (i < entries() && side >= 0 && side < kPlayingSides) {
        drawArmyIcon(static_cast<int16_t>(x), static_cast<int16_t>(y), g.Arrival[i].nSlot,
                     static_cast<uint16_t>(side), static_cast<int16_t>(kSideBackground + side), 0, -1);
    } else {
        // An unused row has its background restored, which wipes the army icon left there by a
        // fuller page.
        const xcRect cell{x, y, x + 49, y + 49};
        gDialogStack.xRepaintBackground(&cell);
    }
}

} // namespace

// With five rows, 5 entries make 1 page and 6 make 2; an empty report still has one page.
int16_t productionPages(int16_t n) {
    return static_cast<int16_t>(n < 1 ? 1 : (n - 1) / kProductionRows + 1);
}

// The index of the second city is tested before the kind, so an entry without a valid one uses
// variant 3 and names the first city alone. An unknown kind gives an empty line.
std::string productionLineText(const ArrivalRec& a) {
    const int cities = std::clamp<int>(g.nCity, 0, kMaxCities);
    if (a.nCity >= cities) return {};
    const char* first = g.City[a.nCity].szName;
    if (a.nOther < 0 || a.nOther >= cities) return text(kLineGroup, 3, {first});
    const char* second = g.City[a.nOther].szName;
    switch (a.nKind) {
    case ARRIVAL_PRODUCED:
        return text(kLineGroup, 0, {first});
    case ARRIVAL_VECTORED_IN:
        return text(kLineGroup, 1, {first, second});
    case ARRIVAL_VECTORED_OUT:
        return text(kLineGroup, 2, {first, second});
    default:
        return {};
    }
}

void productionReportOpen() {
    if (!canOpenDialog()) return;
    gPage = 0;
    // The map is prepared before the window opens because paint draws from it; its mode is set
    // only if the preparation succeeded.
    if (gDialogStrategicMap.initInDialog(0, 0, 200, 250, nullptr, 1))
        gDialogStrategicMap.setMode(kProductionMode, -1);
    if (gDialogStack.xOpenDialog(kProductionReportWindow, onEvent, refresh, onHover, dialogStandardNotify,
                                 paint, -1, -1, -1, true) != 0)
        return;
    fill(true);
    refresh();
    gDialogStack.xDrawDirty();
}
