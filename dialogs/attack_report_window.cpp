// The activity report (window 94): the attacks on the current side since its last turn, one page
// each, with the attackers' armies, the place, the outcome and the losses, and the mini-map of the
// battles. Its check boxes choose which attacks are kept from now on.
#include <cstring>
#include <string>

#include "dialogs/dialog_conventions.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/net_session.h"
#include "engine/text_format.h"
#include "engine/text_table.h"
#include "mapscreen/map_action_targets.h"
#include "mapscreen/map_paint.h"
#include "mapscreen/strategic_map.h"
#include "rules/attack_reports.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/scenario_text.h"
#include "world/state_queries.h"

namespace {

// The armies take eight ids in a row, 11 to 18, and the filters three, 26 to 28. The code reaches
// them by adding an index to the first, so these runs must stay unbroken.
enum : int32_t {
    kAttackReportWindow = 94,
    kClose = 2,
    kMiniMap = 3,
    kMiniMapArea = 4,
    kPrevious = 5,
    kNext = 6,
    kPageLabel = 7,
    kPlace = 8,
    kAttackerHeading = 9,
    kOutcomeHeading = 10,
    kFirstArmy = 11,
    kAttacker = 19,
    kOutcome = 20,
    kArmiesLost = 21,
    kHeroesLost = 22,
    kFirstFilter = 26,
    kAfterEffects = 29,
};
constexpr int16_t kBattlesMode = 21;
constexpr int16_t kSideBackground = 34, kFirstSideColour = 17;

// gPages is counted once, on opening. gPage counts from 0 and is -1 when there are no reports.
int16_t gSide = 0, gPage = -1, gPages = 0;

// A string absent from the table gives an empty text, so callers need no null check.
std::string text(uint16_t group, uint16_t variant, std::initializer_list<xcFormatArg> args = {}) {
    const char* format = gTextTable.xGetString(group, variant);
    return format ? xFormatString(format, args) : std::string();
}

// Tries the most exact name first: a city on the cell, then the named area the cell belongs to,
// then a general text. Area 0 means the cell has none.
std::string placeOf(const EventRec& e) {
    const int16_t city = cityAt(e.nX, e.nY);
    if (city >= 0 && city < g.nCity) return text(183, 0, {g.City[city].szName});
    const MapCell* cell = mapCellAt(e.nX, e.nY);
    if (cell && cellArea(*cell) != 0) {
        AreaRec area{};
        readAreaRecord(static_cast<int16_t>(cellArea(*cell)), &area);
        return text(183, 0, {area.szName});
    }
    return text(182, 0);
}

// Variant 0 is the singular and 1 the plural, so a count of 0 takes the plural too.
std::string counted(uint16_t group, uint16_t count) {
    return text(group, count == 1 ? 0 : 1, {count});
}

// The check boxes are set only on the first call, from the filter's bits: a filter of 5 ticks the
// first and third. Turning a page leaves them alone.
void showPage(bool first) {
    if (first)
        for (int b = 0; b < 3; ++b) xSetCheck(kFirstFilter + b, (g.EventFilter[gSide].byFilter >> b) & 1);
    // Shown counting from 1; with no reports, gPage is -1 and the label gets 0 and 0.
    xSetLabelText(kPageLabel, text(184, 0, {gPage + 1, gPages}).c_str());
    const int16_t entry = attackReportEntry(gSide, gPage);
    // Cleared before the early return below, so a window without reports shows no leftover text.
    for (int32_t id : {kAttacker, kOutcome, kArmiesLost, kHeroesLost, kAfterEffects}) xSetLabelText(id, "");
    for (int i = 0; i < 8; ++i) xMarkControlDirty(kFirstArmy + i);
    if (entry < 0) {
        xSetLabelText(kPlace, text(181, 0).c_str());
        return;
    }
    const EventRec& e = g.Event[entry];
    xSetLabelText(kPlace, placeOf(e).c_str());
    // The remainder keeps the side within the colour range; side 3 gives colour 20.
    const auto colour = static_cast<int16_t>(kFirstSideColour + e.nOther % kSides);
    for (int32_t id : {kAttackerHeading, kOutcomeHeading}) xSetLabelColours(id, colour, 10, 10);
    // The name may fill its whole field without a closing zero, so it is copied into a buffer one
    // byte longer and already zeroed.
    char name[sizeof e.szName + 1] = {};
    std::memcpy(name, e.szName, sizeof e.szName);
    xSetLabelText(kAttacker, text(185, 0, {name}).c_str());
    xSetLabelText(kOutcome, text(185, e.bResult ? 2 : 1).c_str());
    xSetLabelText(kArmiesLost, counted(186, e.nArmiesLost).c_str());
    xSetLabelText(kHeroesLost, counted(187, e.nHeroesLost).c_str());
    std::string effects;
    if (e.nCountC > 0) effects = counted(188, e.nCountC);
    // The gap is added only when the first effect is present, so a lone second effect starts at
    // the left.
    if (e.nCountD > 0) effects += (effects.empty() ? "" : "    ") + counted(189, e.nCountD);
    xSetLabelText(kAfterEffects, effects.c_str());
}

// gPage is set first because both the map mode and showPage work from it.
void turnTo(int16_t page) {
    gPage = page;
    gDialogStrategicMap.setModeIfChanged(kBattlesMode, gPage);
    xMarkControlDirty(kMiniMap);
    showPage(false);
}

// A network game keeps every machine's reports alike: the filter, which decides what is kept,
// stays as it is there.
bool filtersChangeable() {
    return gNet.nPlayers <= 1;
}

void refresh() {
    for (int32_t id : {kMiniMapArea, kClose}) xSetControlState(id, xk_STATE_NORMAL);
    for (int b = 0; b < 3; ++b)
        xSetControlState(kFirstFilter + b, filtersChangeable() ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    // The buttons wrap around, so with a single page they would lead back to the same one.
    for (int32_t id : {kPrevious, kNext})
        xSetControlState(id, gPages > 1 ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    gDialogStack.xDrawDirty();
}

void pickOnMiniMap(const xcEvent& ev) {
    const xcControl* area = gDialogStack.xFindControl(kMiniMapArea);
    int16_t tx = 0, ty = 0, px = 0, py = 0;
    // The event holds window-system coordinates, while the map wants them relative to the
    // control's top left corner.
    if (!area || !gDialogStrategicMap.localToMap(static_cast<int16_t>(ev.c - area->x1),
                                                 static_cast<int16_t>(ev.d - area->y1), &tx, &ty, &px, &py))
        return;
    const int16_t page = nearestAttackReport(gSide, tx, ty);
    // A held drag sends many events; the page is turned only when the nearest battle is a
    // different one.
    if (page >= 0 && page != gPage) turnTo(page);
    refresh();
}

int16_t onEvent(const xcEvent& ev) {
    if ((ev.nType == xk_EV_HELDPRESS || ev.nType == xk_EV_HELDDRAG) && ev.a == kMiniMapArea) {
        pickOnMiniMap(ev);
        return 0;
    }
    if (ev.nType == xk_EV_CHECKED && ev.a >= kFirstFilter && ev.a < kFirstFilter + 3 && filtersChangeable()) {
        const auto bit = static_cast<uint8_t>(1u << (ev.a - kFirstFilter));
        uint8_t& filter = g.EventFilter[gSide].byFilter;
        // ev.b is the new state of the box. Only its own bit changes: with filter 7, clearing the
        // second box leaves 5.
        filter = static_cast<uint8_t>(ev.b ? filter | bit : filter & ~bit);
        return 0;
    }
    if (dialogStandardEvent(ev) || ev.nType != xk_EV_ACTIVATED) return 0;
    if (ev.a == kClose) {
        gDialogStack.xCloseDialog();
    } else if ((ev.a == kPrevious || ev.a == kNext) && gPages > 0) {
        // Going back adds gPages - 1 rather than subtracting 1, so the sum never turns negative:
        // with 4 pages, back from 0 gives 3 % 4 = 3, and forward from 3 gives 4 % 4 = 0.
        turnTo(static_cast<int16_t>((gPage + (ev.a == kNext ? 1 : gPages - 1)) % gPages));
        refresh();
    }
    return 0;
}

void onHover(int32_t x, int32_t y, int32_t) {
    dialogStandardHover(x, y);
}

void paint(int32_t id, int32_t x, int32_t y, int32_t) {
    if (id == kMiniMap) {
        gDialogStrategicMap.bRedraw = 1;
        gDialogStrategicMap.draw(0, static_cast<int16_t>(x), static_cast<int16_t>(y));
        return;
    }
    const int i = id - kFirstArmy;
    if (i < 0 || i >= 8) return;
    const int16_t entry = attackReportEntry(gSide, gPage);
    const xcRect cell{x, y, x + 49, y + 49};
    // Repainted before the checks below, so a slot that is empty on this page loses the icon of
    // the page before.
    gDialogStack.xRepaintBackground(&cell);
    // 0xFFFF marks an unused army slot in the record.
    if (entry < 0 || g.Event[entry].nArmyType[i] == 0xFFFF) return;
    const EventRec& e = g.Event[entry];
    drawArmyIcon(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(e.nArmyType[i]),
                 static_cast<uint16_t>(e.nOther % kSides),
                 static_cast<int16_t>(kSideBackground + e.nOther % kSides), 0, -1);
}

} // namespace

void attackReportsOpen() {
    if (!canOpenDialog() || g.nCurSide < 0 || g.nCurSide >= kPlayingSides) return;
    gSide = g.nCurSide;
    EventFilterRec& filter = g.EventFilter[gSide];
    gPages = attackReportCount(gSide);
    // Opens on the report the filter record names as current; if none matches, on the first, and
    // with no reports the page stays -1.
    gPage = -1;
    for (int16_t p = 0; p < gPages; ++p)
        if (attackReportEntry(gSide, p) == filter.nCurrent) gPage = p;
    if (gPages > 0 && gPage < 0) gPage = 0;
    filter.bNew = 0; // this machine's own mark: the reports are seen
    // The map is set up before the window opens, since paint draws from it.
    if (gDialogStrategicMap.initInDialog(0, 0, 200, 250, nullptr, 1))
        gDialogStrategicMap.setMode(kBattlesMode, gPage);
    if (gDialogStack.xOpenDialog(kAttackReportWindow, onEvent, refresh, onHover, dialogStandardNotify, paint,
                                 -1, -1, -1, true) != 0)
        return;
    showPage(true);
    refresh();
    gDialogStack.xDrawDirty();
}
