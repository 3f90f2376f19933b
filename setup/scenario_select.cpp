/*
 * Runs the scenario selection dialog: a list of worlds, a list of the scenarios in the selected
 * world, and a summary panel. scenarioSelectFill loads the lists and sets gWorlds and
 * gScenarioRandomSource. Painting the summary reads the selected scenario from disk and, besides
 * drawing it, stores its folder in gSelectedScenario, which choose then posts. A selection
 * therefore has to be painted before it can be chosen, which is why the event handler redraws on
 * each selection.
 */
#include "setup/scenario_select.h"

#include <cctype>
#include <cstring>
#include <memory>

#include "dialogs/common_dialogs.h"
#include "dialogs/dialog_conventions.h"
#include "engine/anim_cursor.h"
#include "engine/bitmap.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/draw.h"
#include "engine/event.h"
#include "engine/font.h"
#include "engine/text_table.h"
#include "rules/message_senders.h"

// The folder name of the scenario last painted; empty from the opening of the dialog until a
// summary has been drawn.
char gSelectedScenario[16] = {};
// 1 while the random row is the selected world, else 0. It tells the summary reader which root
// folder the scenario lies under.
uint8_t gScenarioRandomSource = 0;

namespace {

enum : int32_t { kScenarios = 1, kWorlds = 2, kOk = 7, kCancel = 8, kSummary = 10 };

// Kept in the order of the world list on screen, so that list's selection is an index into it.
std::vector<WorldRow> gWorlds;

int16_t players() {
    return xGetNetPlayerCount();
}

// The panel behind the summary: "PICTS\SCENARIO", framed.
void drawPanel(int32_t x, int32_t y) {
    xcBmap panel;
    panel.xSet(0, "PICTS\\SCENARIO", 0, false, 0, 0, 0);
    // A picture that does not load is skipped and the summary text is still drawn.
    if (panel.xLoad() == 0) panel.xBlitScr(0, 0, -1, -1, x, y);
}

void scenarioSelectOnPaint(int32_t control, int32_t x, int32_t y, int32_t) {
    if (control != kSummary) return;
    drawPanel(x, y);
    const int s = xGetListSelection(kScenarios), w = xGetListSelection(kWorlds);
    if (s < 0 || w < 0) return;
    // The folders are listed anew on each paint, so the list may have become shorter than the one
    // on screen; the check below guards the index.
    const std::vector<ScenarioRow> rows = listScenarios(w, gWorlds, players());
    if (s >= static_cast<int>(rows.size())) return;
    ScenarioSummaryRec summary{};
    if (!readScenarioSummary(rows[static_cast<size_t>(s)].folder.c_str(), gScenarioRandomSource, summary))
        return;
    drawScenarioSummary(&summary, x + 7, y + 4);
    // strncpy writes at most 15 characters here, and the cleared last byte ends the string.
    std::memset(gSelectedScenario, 0, sizeof gSelectedScenario);
    std::strncpy(gSelectedScenario, rows[static_cast<size_t>(s)].folder.c_str(),
                 sizeof gSelectedScenario - 1);
}

void redrawSummary() {
    xMarkControlDirty(kSummary);
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}

void choose() {
    if (gSelectedScenario[0]) postScenarioChosen(gSelectedScenario, gScenarioRandomSource);
}

int16_t scenarioSelectOnEvent(const xcEvent& ev) {
    // The standard handler sees each event first, and what it handles goes no further.
    if (dialogStandardEvent(ev)) return 0;
    switch (ev.nType) {
    case xk_EV_ACTIVATED:
        if (ev.a == kOk) choose();
        if (ev.a == kCancel) gDialogStack.xCloseDialog();
        break;
    case xk_EV_LISTSELECT:
        // Only the scenarios are refilled; the world list and the selection just made in it stay.
        if (ev.a == kWorlds) scenarioSelectFill(false);
        redrawSummary();
        break;
    case xk_EV_LISTDBLCLICK:
        if (ev.a == kScenarios) {
            // The redraw must come first: painting is what puts the clicked row's folder into
            // gSelectedScenario for choose to post.
            redrawSummary();
            choose();
        }
        break;
    default:
        break;
    }
    return 0;
}

void scenarioSelectOnRefresh() {
    const int w = xGetListSelection(kWorlds);
    // OK needs a selection in both lists, and random scenarios cannot be confirmed with more than
    // one player in the session.
    const bool ok = w >= 0 && xGetListSelection(kScenarios) >= 0 && !(w == kRandomWorldRow && players() > 1);
    xSetControlState(kOk, ok ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    xSetControlState(kCancel, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

void scenarioSelectOnHover(int32_t x, int32_t y, int32_t) {
    if (gAnimCursor) gAnimCursor->xSetType(xGetControlAt(x, y, 1) ? 3 : 1);
}

void scenarioSelectOnNotify(int32_t state) {
    if (state == xk_NOTIFY_OPENED) gDialogStack.xDrawShadow();
}

} // namespace

void scenarioSelectOpen() {
    std::memset(gSelectedScenario, 0, sizeof gSelectedScenario);
    gDialogStack.xOpenDialog(kScenarioSelectDialog, scenarioSelectOnEvent, scenarioSelectOnRefresh,
                             scenarioSelectOnHover, scenarioSelectOnNotify, scenarioSelectOnPaint, -1, -1, -1,
                             false);
    // The lists belong to the dialog, so they are filled only once it is open.
    scenarioSelectFill(true);
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}

// With `first` the worlds are read again and one is preselected; without it only the scenario list
// is rebuilt for the world now selected.
void scenarioSelectFill(bool first) {
    if (gAnimCursor) gAnimCursor->xSetType(2);
    if (first) {
        gWorlds = listWorlds();
        xClearList(kWorlds);
        for (const WorldRow& r : gWorlds) xAddListItem(kWorlds, r.caption.c_str());
        const int pre = preselectedWorld(gWorlds);
        if (pre >= 0) xSetListSelection(kWorlds, pre);
    }
    xClearList(kScenarios);
    gScenarioRandomSource = 0;
    const int w = xGetListSelection(kWorlds);
    if (w >= 0) {
        gScenarioRandomSource = w == kRandomWorldRow ? 1 : 0;
        // The rows go in as listScenarios orders them, because the paint handler uses the list
        // selection as an index into the same listing.
        for (const ScenarioRow& r : listScenarios(w, gWorlds, players()))
            xAddListItem(kScenarios, r.title.c_str());
    }
    if (gAnimCursor) gAnimCursor->xSetType(1);
}

void drawScenarioSummary(const ScenarioSummaryRec* s, int32_t x, int32_t y) {
    if (!s) return;
    xSetTextStyle(1, 144, 10, 0, xk_STYLE_SHADOW);
    // A working copy, since the title is put in capitals and cut in place while the caller's
    // record is const.
    char title[32];
    std::strncpy(title, s->szTitle, sizeof title - 1);
    title[sizeof title - 1] = 0;
    // toupper is undefined for negative values, which a plain char above 127 can be, hence the
    // cast to unsigned char.
    for (char* c = title; *c; ++c) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    // A title wider than the panel breaks at the last space that leaves a first line that fits.
    constexpr int32_t kPanelText = 124;
    char* second = nullptr;
    // Goes from the end towards the front, cutting at each space and putting it back if the first
    // part is still too wide. "THE LONG WAR OF KINGS" tries "THE LONG WAR OF", then "THE LONG
    // WAR". When no cut fits, `second` stays null and the title is drawn whole on one line.
    if (xGetTextWidth(title) > kPanelText)
        for (char* c = title + std::strlen(title); c > title; --c) {
            if (*c != ' ') continue;
            *c = 0;
            if (xGetTextWidth(title) <= kPanelText) {
                second = c + 1;
                break;
            }
            *c = ' ';
        }
    if (second) {
        xPutTextCentred(x + 64, y + 2, title);
        xPutTextCentred(x + 64, y + 16, second);
    } else {
        xPutTextCentred(x + 64, y + 10, title);
    }
    xLine(x + 12, y + 31, x + 116, y + 31, 15);
    const struct {
        uint16_t text;
        uint16_t value;
        int32_t dy;
    } rows[] = {{266, s->nSides, 40}, {267, s->nCities, 60}, {268, s->nRuins, 80}};
    // Large enough for the longest text printed below, "65535 x 65535", which takes 13 characters
    // and a terminator.
    char value[16];
    for (const auto& r : rows) {
        xPutTextRight(x + 74, y + r.dy, gTextTable.xGetString(r.text, 0));
        std::snprintf(value, sizeof value, "%d", r.value);
        xPutText(x + 82, y + r.dy, value);
    }
    xPutTextCentred(x + 64, y + 105, gTextTable.xGetString(269, 0));
    std::snprintf(value, sizeof value, "%d x %d", s->nWidth, s->nHeight);
    xPutTextCentred(x + 64, y + 123, value);
}
