// The gold (window 61), city (63) and army (66) reports: a bar per side now and, for gold and
// cities, the history as a line graph with a turn slider; the mini-map shows the owners then.
#include <string>
#include <vector>

#include "dialogs/dialog_conventions.h"
#include "dialogs/events_report.h"
#include "dialogs/report_graphs.h"
#include "dialogs/reports.h"
#include "dialogs/reports_menu.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/text_format.h"
#include "engine/text_table.h"
#include "mapscreen/minimap_sources.h"
#include "mapscreen/strategic_map.h"
#include "rules/city_owner.h"
#include "world/economy.h"
#include "world/game_state.h"
#include "world/history_file.h"
#include "world/turn_sequencer.h"

namespace {

constexpr int32_t kSliderWidth = 235;

// One constant of this type describes a whole window, and the shared callbacks below read their
// control ids, texts and data sources from it. A new report therefore needs a new constant and not
// new handlers.
struct GraphReport {
    int32_t nWindow;
    int32_t nClose, nMenu, nNow, nHistory, nMiniMap, nGraph, nLabel, nSlider; // 0: none
    int16_t nMode;
    uint16_t nNowGroup, nHistoryGroup;
    SideValues (*present)();
    // One row per turn, oldest first: turn t is at index t - 1. Null for a report without a
    // history.
    std::vector<SideValues> (*history)();
    // The current side's line from a row of values (the present ones for turn 0).
    std::string (*label)(const GraphReport& r, const SideValues& row, int16_t side, int16_t turn);
};

SideValues sideGold() {
    SideValues v{};
    for (int s = 0; s < kPlayingSides; ++s) v[s] = g.Side[s].nGold;
    return v;
}

SideValues sideCities() {
    // Recounts into gSideCities first; without this call the copy below would show whatever the
    // last count left there.
    countCitiesPerSide();
    SideValues v{};
    for (int s = 0; s < kPlayingSides; ++s) v[s] = gSideCities[s];
    return v;
}

SideValues sideArmies() {
    SideValues v{};
    // Slot 0 is skipped. Armies with a negative coordinate are not counted, and the test on the
    // side keeps the index inside the row.
    for (int i = 1; i < g.nArmy && i < kMaxArmies; ++i) {
        const ArmyRec& a = g.Army[i];
        if (armyInUse(a) && armySide(a) < kPlayingSides && a.nX >= 0 && a.nY >= 0) ++v[armySide(a)];
    }
    return v;
}

// A text missing from the table gives an empty string, so no null format reaches xFormatString.
std::string text(uint16_t group, uint16_t variant, std::initializer_list<xcFormatArg> args) {
    const char* format = gTextTable.xGetString(group, variant);
    return format ? xFormatString(format, args) : std::string();
}

SideValues sideScores() {
    // Refreshes gSideScore before it is copied, as the city count does for its own table.
    computeSideScores();
    SideValues v{};
    for (int s = 0; s < kPlayingSides; ++s) v[s] = gSideScore[s];
    return v;
}

std::string goldLabel(const GraphReport& r, const SideValues& row, int16_t side, int16_t turn) {
    const int32_t value = row[side];
    return turn ? text(r.nHistoryGroup, 0, {turn, formatMoney(value)})
                : text(r.nNowGroup, 0, {formatMoney(value)});
}

std::string countLabel(const GraphReport& r, const SideValues& row, int16_t side, int16_t turn) {
    const int32_t value = row[side];
    // Variant 0 is for exactly one; zero uses variant 1 like the larger numbers.
    const uint16_t variant = value == 1 ? 0 : 1;
    return turn ? text(r.nHistoryGroup, variant, {turn, value}) : text(r.nNowGroup, variant, {value});
}

constexpr uint16_t kOrdinalGroup = 112;

std::string rankLabel(const GraphReport& r, const SideValues& row, int16_t side, int16_t turn) {
    // The number of sides ahead is used directly as the text variant: with scores 40, 70 and 55,
    // the side with 55 has one ahead and gets variant 1. Present ranks leave out sides no longer
    // alive, while past ones count them.
    const auto ahead = static_cast<uint16_t>(sidesAhead(row, side, turn == 0));
    const char* ordinal = gTextTable.xGetString(kOrdinalGroup, ahead);
    return turn ? text(r.nHistoryGroup, 0, {turn, ordinal}) : text(r.nNowGroup, 0, {ordinal});
}

const GraphReport kGold{61, 2, 4, 5, 6, 3, 8, 7, 9, 12, 105, 106, sideGold, readGoldHistory, goldLabel};
const GraphReport kCity{kCityReportWindow,    2,         3, 4, 5, 6, 7, 8, 9, 13, 109, 110, sideCities,
                        readCityCountHistory, countLabel};
// The zero ids make refresh pass over the radios and the slider. The null history leaves values
// empty, so historyShown stays false and this window draws bars.
const GraphReport kArmy{66, 5, 4, 0, 0, 3, 6, 2, 0, 16, 111, 111, sideArmies, nullptr, countLabel};
const GraphReport kRanking{62, 2, 3, 8, 9, 4, 5, 6, 7, 14, 107, 108, sideScores, readScoreHistory, rankLabel};

// Created by open and deleted by onNotify on closing. Its existence is also the sign that a report
// is open, and it lets only one be open at a time.
struct OpenReport {
    const GraphReport* pReport = nullptr;
    uint32_t nList = 0;         // the window's control list, to know it on top
    uint8_t bReloadPending = 0; // a city changed hands while the window was covered
    int16_t nChosen = 1;
    // gCityOwnerHistory points into this buffer, so it must be set again after each reading and
    // cleared before the buffer is freed.
    std::vector<uint8_t> owners;
    std::vector<SideValues> values;
};
OpenReport* gOpen = nullptr;

// Never below 1, which keeps the slider's turn range from being empty before the first turn.
int16_t turns() {
    return gTurnSequencer.nTurn < 1 ? 1 : gTurnSequencer.nTurn;
}

bool historyShown() {
    // A line needs two points, so with fewer than two rows the bars are shown even in history
    // mode.
    return gReportHistoryMode && gOpen->values.size() >= 2;
}

void readHistories() {
    const GraphReport& r = *gOpen->pReport;
    if (!r.history) return;
    gOpen->owners = readCityOwnerHistory();
    gOpen->values = r.history();
    // The assignment above may have freed the old buffer, so the pointer is renewed here before
    // anything draws the map.
    gCityOwnerHistory = {gOpen->owners.data(), turns(), g.nCity};
}

void fill() {
    const GraphReport& r = *gOpen->pReport;
    const int16_t cur = g.nCurSide >= 0 && g.nCurSide < kPlayingSides ? g.nCurSide : 0;
    const int16_t turn = gOpen->nChosen;
    // The row is used only if the chosen turn has one: turn 5 reads values[4] and needs at least
    // five rows. Otherwise the present values are shown, and turn 0 makes the label function pick
    // its present text.
    const bool past = historyShown() && turn >= 1 && turn <= static_cast<int16_t>(gOpen->values.size());
    const SideValues row = past ? gOpen->values[turn - 1] : r.present();
    xSetLabelText(r.nLabel, r.label(r, row, cur, past ? turn : int16_t(0)).c_str());
}

void refresh() {
    const GraphReport& r = *gOpen->pReport;
    if (r.nNow) xSetControlState(r.nNow, xk_STATE_NORMAL);
    if (r.nHistory)
        xSetControlState(r.nHistory,
                         turns() <= 1 || gOpen->values.size() < 2 ? xk_STATE_DISABLED : xk_STATE_NORMAL);
    if (r.nSlider) xSetControlState(r.nSlider, historyShown() ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    xSetControlState(r.nMenu, xk_STATE_NORMAL);
    xSetControlState(r.nClose, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

void showMode(bool history) {
    const GraphReport& r = *gOpen->pReport;
    // Set before fill and refresh, because both ask historyShown which values to show and whether
    // the slider is enabled.
    gReportHistoryMode = history ? 1 : 0;
    xMarkControlDirty(r.nGraph);
    gDialogStrategicMap.setMode(r.nMode, history ? gOpen->nChosen : int16_t(-1));
    xMarkControlDirty(r.nMiniMap);
    fill();
    refresh();
}

void chooseAt(int32_t pointX) {
    const GraphReport& r = *gOpen->pReport;
    const xcControl* slider = gDialogStack.xFindControl(r.nSlider);
    if (!slider) return;
    // The pointer's x is made relative to the slider's left edge before it is turned into a turn.
    // A drag that stays within the same turn stops at the next line and redraws nothing.
    const int16_t turn = turnAtOffset(turns(), pointX - slider->x1, kSliderWidth);
    if (turn == gOpen->nChosen) return;
    gOpen->nChosen = turn;
    gDialogStrategicMap.setModeIfChanged(r.nMode, turn);
    xMarkControlDirty(r.nMiniMap);
    fill();
    refresh();
    // The graph is not marked dirty but drawn directly, after refresh has drawn the controls that
    // were.
    if (const xcControl* graph = gDialogStack.xFindControl(r.nGraph))
        drawHistoryGraph(graph->x1, graph->y1, gOpen->values, true, turn);
}

// A city changed hands: the histories are read again, now when the window is on top, else once
// it is uncovered.
void reload() {
    if (!gOpen) return;
    // Raised before the test, so that a change heard while the window is covered is kept; onNotify
    // finds the flag when the window is uncovered and calls back here.
    gOpen->bReloadPending = 1;
    if (gDialogStack.xGetCurrentId() != gOpen->nList) return;
    gOpen->bReloadPending = 0;
    readHistories();
    gDialogStrategicMap.setMode(gOpen->pReport->nMode, -1);
    xMarkControlDirty(gOpen->pReport->nMiniMap);
    xMarkControlDirty(gOpen->pReport->nGraph);
    fill();
    refresh();
}

int16_t onEvent(const xcEvent& ev) {
    if (!gOpen) return 0;
    const GraphReport& r = *gOpen->pReport;
    // Handled ahead of dialogStandardEvent, which therefore never sees slider events. The test for
    // 0 keeps a report without a slider from claiming events of control 0.
    if (r.nSlider && ev.a == r.nSlider) {
        if (ev.nType == xk_EV_HELDPRESS || ev.nType == xk_EV_HELDDRAG) chooseAt(ev.c);
        return 0; // the slider has no help popup
    }
    if (ev.nType == xk_EV_RADIO && (ev.a == r.nNow || ev.a == r.nHistory)) {
        showMode(ev.a == r.nHistory);
        return 0;
    }
    if (dialogStandardEvent(ev) || ev.nType != xk_EV_ACTIVATED) return 0;
    // r refers to a constant and not into gOpen, so the next line can still read it after the
    // close has led onNotify to delete gOpen.
    if (ev.a == r.nClose) gDialogStack.xCloseDialog();
    if (ev.a == r.nMenu) reportsMenuOpen(static_cast<int16_t>(ev.c), static_cast<int16_t>(ev.d), 0);
    return 0;
}

void onHover(int32_t x, int32_t y, int32_t) {
    dialogStandardHover(x, y);
}

void onNotify(int32_t code) {
    // Also called by open when the dialog fails, so it must cope with handlers that were never
    // set. The shared owner history is reset before the delete, because it points into
    // gOpen->owners.
    if (code == xk_NOTIFY_CLOSED) {
        setCityChangedHandler(CITY_CHANGED_CITY_REPORT, nullptr);
        setCityChangedHandler(CITY_CHANGED_RANKING, nullptr);
        gCityOwnerHistory = CityOwnerHistory{};
        gReportHistoryMode = 0;
        delete gOpen;
        gOpen = nullptr;
        return;
    }
    if (code == xk_NOTIFY_UNCOVERED && gOpen && gOpen->bReloadPending) reload();
    dialogStandardNotify(code);
}

void paint(int32_t id, int32_t x, int32_t y, int32_t) {
    if (!gOpen) return;
    const GraphReport& r = *gOpen->pReport;
    if (id == r.nMiniMap) {
        gDialogStrategicMap.bRedraw = 1;
        gDialogStrategicMap.draw(0, static_cast<int16_t>(x), static_cast<int16_t>(y));
    } else if (id == r.nGraph) {
        const xcRect area{x, y, x + 279, y + 261};
        // The background is restored first, since bars and lines cover only part of the area and
        // the previous drawing would show between them.
        gDialogStack.xRepaintBackground(&area);
        if (historyShown())
            drawHistoryGraph(x, y, gOpen->values, false, gOpen->nChosen);
        else
            drawSideBars(x, y, r.present());
    }
}

void open(const GraphReport& r) {
    if (!canOpenDialog() || gOpen) return;
    // Filled in before xOpenDialog, because the callbacks given to it return early or read through
    // gOpen.
    gOpen = new OpenReport;
    gOpen->pReport = &r;
    gReportHistoryMode = 0;
    readHistories();
    if (gDialogStrategicMap.initInDialog(0, 0, 200, 250, nullptr, 1))
        gDialogStrategicMap.setMode(r.nMode, -1);
    if (gDialogStack.xOpenDialog(r.nWindow, onEvent, refresh, onHover, onNotify, paint, -1, -1, -1, true) !=
        0) {
        // The closing path undoes everything done so far: the owner history, the mode flag and
        // gOpen itself.
        onNotify(xk_NOTIFY_CLOSED);
        return;
    }
    // Known only once the dialog is on the stack; reload compares it with the top id to tell
    // whether the window is covered.
    gOpen->nList = gDialogStack.xGetCurrentId();
    // The reports are told apart by address. Only these two listen for city changes, and both
    // handlers are removed on closing.
    if (&r == &kCity) setCityChangedHandler(CITY_CHANGED_CITY_REPORT, cityReportOnCityChanged);
    if (&r == &kRanking) setCityChangedHandler(CITY_CHANGED_RANKING, [](int16_t) { rankingReload(); });
    if (r.nNow) xSelectRadio(r.nNow);
    fill();
    refresh();
    gDialogStack.xDrawDirty();
}

} // namespace

void goldReportOpen() {
    open(kGold);
}

void cityReportOpen() {
    open(kCity);
}

void armyReportOpen() {
    open(kArmy);
}

void rankingOpen() {
    open(kRanking);
}

void rankingReload() {
    // gOpen serves all four reports, so the handler checks that the ranking is the one open before
    // it reads anything again.
    if (gOpen && gOpen->pReport == &kRanking) reload();
}

void cityReportOnCityChanged(int16_t) {
    if (gOpen && gOpen->pReport == &kCity) reload();
}

int sidesAhead(const SideValues& row, int16_t side, bool aliveOnly) {
    if (side < 0 || side >= kPlayingSides) return 0;
    int ahead = 0;
    for (int s = 0; s < kPlayingSides; ++s)
        ahead += g.Side[s].bInGame && (!aliveOnly || g.Side[s].bAlive) && row[s] > row[side];
    return ahead;
}
