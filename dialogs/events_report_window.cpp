// The events report (window 68): one past turn at a time, its notable events beside the mini-map
// of the city owners at that turn; a slider over the turn axis picks the turn.
#include <string>
#include <vector>

#include "dialogs/dialog_conventions.h"
#include "dialogs/events_report.h"
#include "dialogs/reports.h"
#include "dialogs/reports_menu.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog.h"
#include "engine/dialog_stack.h"
#include "engine/draw.h"
#include "engine/event.h"
#include "engine/text_format.h"
#include "engine/text_table.h"
#include "mapscreen/minimap_sources.h"
#include "mapscreen/strategic_map.h"
#include "world/game_state.h"
#include "world/history_file.h"
#include "world/turn_sequencer.h"

namespace {

enum : int32_t { kClose = 2, kMenu = 3, kMiniMap = 4, kPage = 5, kTurnLabel = 6, kSlider = 7 };
constexpr int16_t kHistoryMode = 17;
constexpr uint16_t kTurnGroup = 119;
constexpr int32_t kShieldPicture = 105, kMarkerBitmap = 121, kSliderWidth = 255;
constexpr int16_t kTextColour = 144, kOutline = 10, kAxisColour = 15;

// Lives from a successful history load until the closed notification. gCityOwnerHistory points
// into owners, so that vector must not be resized or freed while the pointer is in use.
struct EventsReport {
    int16_t nChosen = 1;
    std::vector<uint8_t> events;
    std::vector<uint8_t> owners;
};
EventsReport* gReport = nullptr;

// The floor of 1 keeps a turn index of turns() - 1 from going negative.
int turns() {
    return gTurnSequencer.nTurn < 1 ? 1 : gTurnSequencer.nTurn;
}

void fill() {
    xSetLabelText(kTurnLabel,
                  xFormatString(gTextTable.xGetString(kTurnGroup, 0), {gReport->nChosen}).c_str());
}

void refresh() {
    for (int32_t id : {kSlider, kMenu, kClose}) xSetControlState(id, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

// Draws the page straight away at its control's corner, since chooseAt marks only the mini-map
// dirty.
void drawPageAtControl() {
    const xcControl* page = gDialogStack.xFindControl(kPage);
    if (page) drawEventsPage(page->x1, page->y1);
}

void chooseAt(int32_t pointX) {
    const xcControl* slider = gDialogStack.xFindControl(kSlider);
    if (!slider) return;
    const int16_t turn = turnAtOffset(turns(), pointX - slider->x1, kSliderWidth);
    // A drag that stays within one turn's stretch of the slider ends here without redrawing.
    if (turn == gReport->nChosen) return;
    // Set before the calls below, because fill and drawEventsPage read the chosen turn from
    // gReport.
    gReport->nChosen = turn;
    gDialogStrategicMap.setModeIfChanged(kHistoryMode, turn);
    xMarkControlDirty(kMiniMap);
    fill();
    refresh();
    drawPageAtControl();
}

int16_t onEvent(const xcEvent& ev) {
    if (!gReport) return 0;
    // Handled ahead of dialogStandardEvent, so a press and a drag both choose a turn at once; ev.c
    // is the pointer's x, which chooseAt makes relative to the slider.
    if ((ev.nType == xk_EV_HELDPRESS || ev.nType == xk_EV_HELDDRAG) && ev.a == kSlider) {
        chooseAt(ev.c);
        return 0;
    }
    if (ev.nType == xk_EV_RPRESS && ev.a == kSlider) return 0;
    if (dialogStandardEvent(ev) || ev.nType != xk_EV_ACTIVATED) return 0;
    if (ev.a == kClose) gDialogStack.xCloseDialog();
    if (ev.a == kMenu) reportsMenuOpen(static_cast<int16_t>(ev.c), static_cast<int16_t>(ev.d), 0);
    return 0;
}

void onHover(int32_t x, int32_t y, int32_t) {
    dialogStandardHover(x, y);
}

void onNotify(int32_t code) {
    if (code == xk_NOTIFY_CLOSED) {
        // The pointer into owners is cleared before the delete frees the memory behind it.
        // eventsReportOpen also runs this branch when the window fails to open.
        gCityOwnerHistory = CityOwnerHistory{};
        gReportHistoryMode = 0;
        delete gReport;
        gReport = nullptr;
        return;
    }
    dialogStandardNotify(code);
}

void paint(int32_t id, int32_t x, int32_t y, int32_t) {
    if (!gReport) return;
    if (id == kMiniMap) {
        gDialogStrategicMap.bRedraw = 1;
        gDialogStrategicMap.draw(0, static_cast<int16_t>(x), static_cast<int16_t>(y));
    } else if (id == kPage) {
        drawEventsPage(x, y);
    }
}

void textStyle() {
    xSetTextStyle(1, kTextColour, kOutline, kOutline, 1);
}

} // namespace

void drawHistoryEvent(int32_t x, int32_t y, const HistoryEventRec& e) {
    textStyle();
    // The remainder keeps the picture number within the kSides shields that start at 105, whatever
    // side the record holds.
    xDrawPicture(kShieldPicture + static_cast<int32_t>(e.nSide % kSides), x, y);
    const std::string text = historyEventText(e);
    if (!text.empty()) xPutText(x + 20, y, text.c_str());
}

void drawEventsPage(int32_t x, int32_t y) {
    // Past this test last is at least 1, which the marker's division below needs.
    if (!gReport || gTurnSequencer.nTurn <= 1) return;
    textStyle();
    const int last = turns() - 1, k = gReport->nChosen - 1;
    const xcRect area{x, y, x + 279, y + 269};
    // The page is also redrawn outside a window repaint, so the old marker and event lines are
    // wiped first.
    gDialogStack.xRepaintBackground(&area);
    xLine(x + 12, y + 240, x + 270, y + 240, kAxisColour);
    for (int tick : {12, 139, 265}) xLine(x + tick, y + 240, x + tick, y + 242, kAxisColour);
    xPutTextCentred(x + 12, y + 244, "1");
    xPutTextCentred(x + 260, y + 244, xFormatString("%ld", {turns()}).c_str());
    // The marker travels 255 points: turn 6 of 11 gives 5 * 255 / 10 = 127, and its centre, 12
    // further on, falls on the middle tick at 139.
    const int mx = x + k * 255 / last;
    xTransScrId(kMarkerBitmap, 128, 96, 24, 16, mx, y + 244);
    xSetTextStyle(4, 10, 10, 10, 0);
    xPutTextCentred(mx + 12, y + 249, xFormatString("%d", {gReport->nChosen}).c_str());
    const std::vector<HistoryEventRec> events = historyEventsOfTurn(gReport->events, k);
    // drawHistoryEvent sets the text style again, which undoes the style of the marker's number.
    // Eleven rows of 20 from y + 8 end at y + 228, above the axis at y + 240.
    for (std::size_t i = 0; i < events.size(); ++i)
        drawHistoryEvent(x + 4, y + 8 + 20 * static_cast<int32_t>(i), events[i]);
}

void eventsReportOpen() {
    if (!canOpenDialog() || gReport) return;
    auto* report = new EventsReport;
    report->nChosen = static_cast<int16_t>(turns());
    report->events = loadHistoryEvents();
    if (report->events.empty()) {
        delete report; // no history: nothing opens
        return;
    }
    report->owners = readCityOwnerHistory();
    // Set before the dialog opens, because paint and onEvent do nothing while gReport is null.
    gReport = report;
    gReportHistoryMode = 1;
    gCityOwnerHistory = {report->owners.data(), static_cast<int16_t>(turns()), g.nCity};
    if (gDialogStrategicMap.initInDialog(0, 0, 200, 250, nullptr, 1))
        gDialogStrategicMap.setMode(kHistoryMode, report->nChosen);
    if (gDialogStack.xOpenDialog(kEventsReportWindow, onEvent, refresh, onHover, onNotify, paint, -1, -1, -1,
                                 true) != 0) {
        onNotify(xk_NOTIFY_CLOSED);
        return;
    }
    fill();
    refresh();
    gDialogStack.xDrawDirty();
}
