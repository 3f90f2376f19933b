/*
 * Runs two windows: a table of heroes ranked by level, and the deeds of one hero at a time with a
 * map. Each opener sets up its state, gLevels or gDeeds, before xOpenDialog, because the window's
 * callbacks read it, and fills the labels once the window is open. Events then change that state,
 * refill the labels and redraw, through levelsMode or the slider in one window and showHero in the
 * other. The closed notification empties the state again.
 */
#include "dialogs/hero_windows.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "dialogs/dialog_conventions.h"
#include "dialogs/unit_info.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/text_format.h"
#include "engine/text_table.h"
#include "mapscreen/map_view.h"
#include "mapscreen/minimap_sources.h"
#include "mapscreen/strategic_map.h"
#include "rules/war_armies.h"
#include "rules/war_window_kit.h"
#include "world/economy.h"
#include "world/file_record_io.h"
#include "world/game_state.h"
#include "world/history_file.h"
#include "world/map_records.h"
#include "world/scenario_text.h"
#include "world/state_queries.h"

namespace {

// Hero levels (20).
enum : int32_t {
    kFirstPicture = 2,
    kOwn = 12,
    kAll = 13,
    kFirstName = 14,
    kFirstTitle = 20,
    kFirstExp = 26,
    kFirstNext = 32,
    kClose = 38,
    kSlider = 39,
    kFirstInfo = 40,
    kOwnCount = 46,
    kAllCount = 47
};
constexpr uint16_t kCountText = 207;
constexpr int32_t kEmptyPicture = 42, kFirstSidePicture = 43, kFirstSheet = 47, kCell = 48,
                  kSheetColumns = 12;
constexpr int kOwnRows = 6;

// nFirst is the index in rows of the top line on screen. bRanged records that the slider has been
// set up for the present rows, so that scrolling does not set it up again.
struct LevelsState {
    std::vector<HeroLevelRow> rows;
    bool bAll = false;
    int nFirst = 0;
    bool bRanged = false;
};
LevelsState gLevels;

int filledRows() {
    return static_cast<int>(std::count_if(gLevels.rows.begin(), gLevels.rows.end(),
                                          [](const HeroLevelRow& r) { return r.nArmy != 0; }));
}

const HeroLevelRow* shownRow(int i) {
    const int row = gLevels.nFirst + i;
    return row >= 0 && row < static_cast<int>(gLevels.rows.size()) && gLevels.rows[row].nArmy
               ? &gLevels.rows[row]
               : nullptr;
}

// A negative side counts the heroes of all sides. There is no visibility test or row limit here,
// so the total can be higher than the number of rows listed.
int heroesOf(int16_t side) {
    int n = 0;
    for (int16_t i = 1; i < g.nArmy && i < kMaxArmies; ++i) {
        const ArmyRec& a = g.Army[i];
        n += armyInUse(a) && armySlot(a) == kHeroSlot && (side < 0 || armySide(a) == unsigned(side));
    }
    return n;
}

bool sliderShown() {
    return gLevels.bAll && filledRows() >= kHeroLevelsShown;
}

void levelsFill() {
    const int own = heroesOf(g.nCurSide), all = heroesOf(-1);
    // In the count texts, variants 0 and 1 are one and several own heroes, 2 and 3 one and several
    // heroes overall.
    xSetLabelTextF(kOwnCount, gTextTable.xGetString(kCountText, own == 1 ? 0 : 1), {own});
    xSetLabelTextF(kAllCount, gTextTable.xGetString(kCountText, all == 1 ? 2 : 3), {all});
    xSelectRadio(gLevels.bAll ? kAll : kOwn);
    // The range follows the rows whenever the slider is offered, six rows included.
    if (sliderShown() && !gLevels.bRanged) {
        // The position is the index of the top row, so nine rows give a range of 0 to 3, and
        // position 3 shows rows 3 to 8. Exactly six rows give 0 to 0.
        xSetSliderRange(kSlider, 0, std::max(0, filledRows() - kHeroLevelsShown));
        xSetSliderPos(kSlider, 0);
        // levelsFill also runs on every slider event; without this flag each one would send the
        // slider back to 0.
        gLevels.bRanged = true;
    }
    for (int i = 0; i < kHeroLevelsShown; ++i) {
        const HeroLevelRow* r = shownRow(i);
        xMarkControlDirty(kFirstPicture + i);
        if (!r) {
            // A blank line must have its four labels emptied, or the text of an earlier fill would
            // stay.
            for (int32_t first : {kFirstName, kFirstTitle, kFirstExp, kFirstNext})
                xSetLabelText(first + i, "");
            continue;
        }
        const ArmyRec& a = g.Army[r->nArmy];
        const HeroClassRec& c = classOfHero(a);
        xSetLabelText(kFirstName + i, r->szName);
        // Levels are stored from 0 and shown from 1, so nLevel 0 reads "(1)".
        xSetLabelTextF(kFirstTitle + i, "%s (%d)",
                       {FieldText(c.szLevelTitle[r->nLevel]).c_str(), r->nLevel + 1});
        xSetLabelTextF(kFirstExp + i, "%d", {r->nExp});
        if (r->nNext < 0)
            xSetLabelText(kFirstNext + i, "-");
        else
            xSetLabelTextF(kFirstNext + i, "%d", {r->nNext});
    }
}

void levelsRefresh() {
    // The info controls over blank lines are disabled, as there is no army to show for them.
    for (int i = 0; i < kHeroLevelsShown; ++i)
        xSetControlState(kFirstInfo + i, shownRow(i) ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    if (sliderShown())
        xEnableSlider(kSlider);
    else
        xDisableSlider(kSlider);
    for (int32_t id : {kOwn, kAll, kClose}) xSetControlState(id, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

void redraw() {
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}

// The top row and the slider flag are reset before levelsFill, which reads both; otherwise the new
// list would start at the old scroll position with the old range.
void levelsMode(bool all) {
    gLevels.bAll = all;
    gLevels.rows = buildHeroLevelRows(all);
    gLevels.nFirst = 0;
    gLevels.bRanged = false;
    levelsFill();
    redraw();
}

int16_t levelsOnEvent(const xcEvent& ev) {
    const int32_t info = ev.a - kFirstInfo;
    if ((ev.nType == xk_EV_RADIO || ev.nType == xk_EV_ACTIVATED || ev.nType == xk_EV_RPRESS) && info >= 0 &&
        info < kHeroLevelsShown) {
        if (const HeroLevelRow* r = shownRow(info))
            unitInfoShowArmy(static_cast<int16_t>(ev.c), static_cast<int16_t>(ev.d),
                             static_cast<int16_t>(r->nArmy));
        return 0;
    }
    if (warWindowStandardEvent(ev)) return 0;
    if (ev.nType == xk_EV_ACTIVATED && ev.a == kClose) {
        gDialogStack.xCloseDialog();
    } else if (ev.nType == xk_EV_SLIDER && ev.a == kSlider) {
        gLevels.nFirst = xGetSliderPos(kSlider);
        levelsFill();
        redraw();
    } else if (ev.nType == xk_EV_RADIO && (ev.a == kOwn || ev.a == kAll)) {
        levelsMode(ev.a == kAll);
    }
    return 0;
}

void levelsOnPaint(int32_t id, int32_t x, int32_t y, int32_t) {
    const int i = id - kFirstPicture;
    if (i < 0 || i >= kHeroLevelsShown) return;
    const HeroLevelRow* r = shownRow(i);
    if (!r) {
        xDrawPicture(kEmptyPicture, x, y);
        return;
    }
    xDrawPicture(kFirstSidePicture + r->nSide, x, y);
    const HeroRec& h = heroOfArmy(g.Army[r->nArmy]);
    // The column wraps at 12 while the second offset stays at one cell: class 3 with heroFemale 1
    // gives 16 + 6 + 1 = 23, column 11, and class 4 with heroFemale 0 gives 24, column 0.
    const int column = (16 + 2 * int(heroClass(h)) + int(heroFemale(h))) % kSheetColumns;
    xTransScrId(kFirstSheet + r->nSide, column * kCell, kCell, kCell, kCell, x, y);
}

void levelsOnNotify(int32_t state) {
    if (state == xk_NOTIFY_CLOSED) gLevels.rows.clear();
    warWindowNotify(state);
}

// Hero deeds (70).
enum : int32_t {
    kDeedsClose = 2,
    kDeedsMap = 3,
    kDeedsName = 4,
    kDeedsCount = 5,
    kPrevious = 6,
    kNext = 7,
    kDeeds = 8
};
constexpr uint16_t kFirstDeedText = 120, kJoinedText = 134;
constexpr int16_t kDeedsMapMode = 18;

// events and values run in parallel: values[i] belongs to events[i], so anything added to one must
// be added to the other.
struct DeedsState {
    std::vector<MiniMapEvent> events; // the history's events of every turn, in order
    std::vector<uint16_t> values;     // each event's value (a city, an area, an amount...)
    int nIndex = 0;
    int nCount = 0;
};
DeedsState gDeeds;

// Hands out a pointer into gDeeds.events, not a copy of the events. The vector must not grow or be
// replaced while a list made here is in use.
MiniMapEventList eventList() {
    return {gDeeds.events.data(), static_cast<int32_t>(gDeeds.events.size())};
}

// The history blocks as one list: {u16 size, u16 n, u16 turn, n records} per turn.
void readHistory(const std::vector<uint8_t>& bytes, std::vector<MiniMapEvent>& out,
                 std::vector<uint16_t>& values) {
    size_t at = 0;
    while (at + 6 <= bytes.size()) {
        uint16_t size = 0, n = 0, turn = 0;
        std::memcpy(&size, &bytes[at], 2);
        std::memcpy(&n, &bytes[at + 2], 2);
        std::memcpy(&turn, &bytes[at + 4], 2);
        // A block must hold its header and 28 bytes per record: two records need 6 + 56 = 62
        // bytes. A block that fails ends the reading and keeps the events read so far. Refusing
        // sizes below 6 also means that the loop moves forward each time. The 28 has to agree with
        // sizeof HistoryEventRec, which the copy below steps by.
        if (size < 6 || at + size > bytes.size() || 6u + 28u * n > size) break;
        for (uint16_t k = 0; k < n; ++k) {
            HistoryEventRec r;
            std::memcpy(&r, &bytes[at + 6 + sizeof r * k], sizeof r);
            MiniMapEvent e{};
            e.nTurn = static_cast<int16_t>(turn);
            // nImportance carries the record's kind, which addEventLine switches on; the record's
            // nType goes into values instead.
            e.nImportance = r.nKind;
            e.nSide = r.nSide;
            std::memcpy(e.szName, r.szText, sizeof e.szName);
            e.nA = r.nA;
            e.nB = r.nB;
            e.nC = r.nC;
            out.push_back(e);
            values.push_back(r.nType);
        }
        at += size;
    }
}

std::string cityName(int16_t city) {
    // The text is copied into the returned string before the temporary FieldText ends. A city
    // number out of range gives an empty name.
    return city >= 0 && city < g.nCity && city < kMaxCities ? FieldText(g.City[city].szName).c_str() : "";
}

const char* deedText(uint16_t group, uint16_t variant) {
    return gTextTable.xGetString(group, variant);
}

// The line buffer holds 128 bytes, and its size is passed on to the formatter.
void addDeed(const char* format, std::initializer_list<xcFormatArg> args = {}) {
    char line[128];
    xFormatText(line, sizeof line, format, xcFormatArgs(args.begin(), args.size()));
    xAddListItem(kDeeds, line);
}

// Text variant 1 names the city at the point; variant 0 is used when there is none.
void addJoined(const char* name, int16_t x, int16_t y) {
    const int16_t city = cityAt(x, y);
    if (city >= 0)
        addDeed(deedText(kJoinedText, 1), {name, cityName(city).c_str()});
    else
        addDeed(deedText(kJoinedText, 0), {name});
}

// The text group is 120 plus the event's kind, so kind 6 reads group 126, and kind 14 gives 134,
// the same group addJoined uses. What type means depends on the kind: an area, a city, an amount
// or an item. Kinds without a case, such as 11 to 13, add no line.
void addEventLine(const MiniMapEvent& e, const char* name, uint16_t type) {
    const auto group = static_cast<uint16_t>(kFirstDeedText + e.nImportance);
    switch (e.nImportance) {
    case 0:
        addDeed(deedText(group, 0));
        break;
    case 1: {
        AreaRec area{};
        readAreaRecord(static_cast<int16_t>(type), &area);
        const std::string areaName = FieldText(area.szName).c_str();
        // Variant 1 takes the hero and the area; variant 0 takes the area alone, for an event with
        // no name.
        if (name[0])
            addDeed(deedText(group, 1), {name, areaName.c_str()});
        else
            addDeed(deedText(group, 0), {areaName.c_str()});
        break;
    }
    case 2:
    case 3:
        addDeed(deedText(group, e.nImportance == 2 ? 1 : 0),
                {name, cityName(static_cast<int16_t>(type)).c_str()});
        break;
    case 4:
    case 7:
    case 15:
    case 16:
        addDeed(deedText(group, 0), {name});
        break;
    case 5:
    case 8:
        addDeed(deedText(group, 0), {name, int{type}});
        break;
    case 6:
        addDeed(deedText(group, 0), {name, formatMoney(type)});
        break;
    case 9:
        // The remainder keeps the index inside g.Item whatever value the history holds.
        addDeed(deedText(group, 0), {name, FieldText(g.Item[type % kMaxItems].szName).c_str()});
        break;
    case 10:
        // This value counts from 0 in the history and from 1 in the text.
        addDeed(deedText(group, 0), {name, type + 1});
        break;
    case 14:
        addJoined(name, static_cast<int16_t>(e.nA), static_cast<int16_t>(e.nB));
        break;
    default:
        break;
    }
}

// Lists the joining lines from HeroSummary first, then the hero's events in history order. With no
// heroes it returns at once and leaves the controls as they are.
void deedsFill() {
    if (gDeeds.nCount <= 0) return;
    HeroSequenceEntry hero{};
    if (!heroSequenceEntry(g.nCurSide, gDeeds.nIndex, eventList(), &hero)) return;
    xSetLabelTextF(kDeedsCount, "Hero %d of %d", {gDeeds.nIndex + 1, gDeeds.nCount});
    xSetLabelText(kDeedsName, hero.szName);
    xClearList(kDeeds);
    const int16_t side = g.nCurSide;
    for (const HeroSummaryRec& h : g.HeroSummary[side])
        if (h.bUsed && h.nHeroId == hero.nHeroId && sameTextNoCase(h.szName, hero.szName))
            addJoined(hero.szName, h.nX, h.nY);
    for (size_t i = 0; i < gDeeds.events.size(); ++i) {
        const MiniMapEvent& e = gDeeds.events[i];
        // The extra zero ends a name that fills its whole field. This holds as long as szName in
        // the event is at most 16 bytes.
        char name[17] = {};
        std::memcpy(name, e.szName, sizeof e.szName);
        if (e.nC != hero.nHeroId || !sameTextNoCase(name, hero.szName)) continue;
        addEventLine(e, name, gDeeds.values[i]);
    }
}

void deedsRefresh() {
    const bool paging = gDeeds.nCount > 1;
    xSetControlState(kPrevious, paging ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    xSetControlState(kNext, paging ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    xSetControlState(kDeedsClose, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

// The same index goes to the map and to gDeeds, so the map and the list show the same hero. It
// must be stored before deedsFill, which looks the hero up by it.
void showHero(int index) {
    gDeeds.nIndex = index;
    gDialogStrategicMap.setMode(kDeedsMapMode, static_cast<int16_t>(index));
    xMarkControlDirty(kDeedsMap);
    deedsFill();
    redraw();
}

int16_t deedsOnEvent(const xcEvent& ev) {
    if (warWindowStandardEvent(ev)) return 0;
    if (ev.nType != xk_EV_ACTIVATED) return 0;
    if (ev.a == kDeedsClose) {
        gDialogStack.xCloseDialog();
    } else if ((ev.a == kPrevious || ev.a == kNext) && gDeeds.nCount > 1) {
        const int n = gDeeds.nCount;
        // Paging wraps at both ends. Adding n - 1 steps back without going negative: with three
        // heroes, previous from 0 gives 2 % 3 = 2.
        showHero(ev.a == kNext ? (gDeeds.nIndex + 1) % n : (gDeeds.nIndex + n - 1) % n);
    }
    return 0;
}

void deedsOnPaint(int32_t id, int32_t x, int32_t y, int32_t) {
    if (id != kDeedsMap) return;
    gDialogStrategicMap.bRedraw = 1;
    gDialogStrategicMap.draw(1, static_cast<int16_t>(x), static_cast<int16_t>(y));
}

void deedsOnNotify(int32_t state) {
    if (state == xk_NOTIFY_CLOSED) {
        // gMiniMapEvents points into gDeeds.events, so it is cleared before the events are freed.
        gMiniMapEvents = {};
        gDeeds = DeedsState{};
    }
    warWindowNotify(state);
}

} // namespace

std::vector<HeroLevelRow> buildHeroLevelRows(bool all) {
    std::vector<HeroLevelRow> rows;
    const int limit = all ? kHeroLevelRows : kOwnRows;
    const bool hidden = optHiddenMap(g.Options), fog = optFogOfWar(g.Options);
    // The row limit applies in army order, before sorting.
    for (int16_t i = 1; i < g.nArmy && i < kMaxArmies && static_cast<int>(rows.size()) < limit; ++i) {
        const ArmyRec& a = g.Army[i];
        if (!armyInUse(a) || armySlot(a) != kHeroSlot) continue;
        if (!all && armySide(a) != unsigned(g.nCurSide)) continue;
        // The visibility tests apply only to the list of all heroes; the side's own heroes are
        // listed without them.
        if (all) {
            const MapCell* cell = mapCellAt(a.nX, a.nY);
            if (!cell) continue;
            // bySeenBy has one bit per side. A negative nViewSide skips the test, which also
            // avoids a negative shift.
            if (hidden && g.nViewSide >= 0 && !((cell->bySeenBy >> g.nViewSide) & 1)) continue;
            if (fog && cellFog(*cell)) continue;
        }
        const HeroRec& h = heroOfArmy(a);
        HeroLevelRow r;
        r.nSide = static_cast<int16_t>(armySide(a));
        r.nArmy = static_cast<uint16_t>(i);
        r.nHero = static_cast<int16_t>(armyHeroIndex(a));
        // r.szName starts zeroed, so a hero name shorter than its 17 bytes stays terminated.
        std::memcpy(r.szName, h.szName, sizeof h.szName);
        // A damaged level field shows as the last level, as the hero's own popup does.
        r.nLevel = static_cast<int16_t>(std::min<unsigned>(heroLevel(h), kHeroLevels - 1));
        r.nExp = static_cast<int16_t>(h.nExp);
        r.nNext = r.nLevel >= kHeroLevels - 1 ? int16_t{-1}
                                              : static_cast<int16_t>(levelUpExp(classOfHero(a), r.nLevel));
        rows.push_back(r);
    }
    // Insertion sort: a row moves above the one before it while its level, then experience, is higher.
    for (size_t i = 1; i < rows.size(); ++i)
        for (size_t j = i; j > 0; --j) {
            const HeroLevelRow &up = rows[j], &above = rows[j - 1];
            // Equal rows stop here and so keep army order. Level 2 with 40 experience moves above
            // level 2 with 30, but not above level 3 with 10.
            if (up.nLevel < above.nLevel || (up.nLevel == above.nLevel && up.nExp <= above.nExp)) break;
            std::swap(rows[j], rows[j - 1]);
        }
    return rows;
}

void heroLevelsOpen() {
    if (!canOpenDialog() || g.nCurSide < 0 || g.nCurSide >= kPlayingSides) return;
    // Starting from a fresh state means that the window opens on the side's own heroes, at the top
    // row.
    gLevels = LevelsState{};
    gLevels.rows = buildHeroLevelRows(false);
    if (gDialogStack.xOpenDialog(kHeroLevelsWindow, levelsOnEvent, levelsRefresh, warWindowHover,
                                 levelsOnNotify, levelsOnPaint, -1, -1, -1, true) != 0)
        return;
    levelsFill();
    redraw();
}

void heroDeedsOpen() {
    if (!canOpenDialog() || g.nCurSide < 0 || g.nCurSide >= kPlayingSides) return;
    gDeeds = DeedsState{};
    readHistory(loadHistoryEvents(), gDeeds.events, gDeeds.values);
    // This is taken only after readHistory has finished, because adding events can move the
    // vector's storage.
    gMiniMapEvents = eventList();
    gDeeds.nCount = heroSequenceCount(g.nCurSide, eventList());
    gDialogStrategicMap.initInDialog(0, 0, 200, 250, &gMapView, 0);
    // The map is set to hero 0, matching the fresh nIndex, before the window opens, since
    // deedsOnPaint draws it.
    gDialogStrategicMap.setMode(kDeedsMapMode, 0);
    if (gDialogStack.xOpenDialog(kHeroDeedsWindow, deedsOnEvent, deedsRefresh, warWindowHover, deedsOnNotify,
                                 deedsOnPaint, -1, -1, -1, true) != 0)
        return;
    deedsFill();
    redraw();
}
