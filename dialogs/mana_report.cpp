// The mana report (window 60): every side's mana, income, upkeep and maximum, the mana of the
// cities and the spells in force, beside the mini-map of the cities' mana and the casters.
#include <algorithm>

#include "dialogs/dialog_conventions.h"
#include "dialogs/report_minimap.h"
#include "dialogs/reports.h"
#include "dialogs/reports_menu.h"
#include "dialogs/spell_list.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/text_table.h"
#include "mapscreen/map_frame.h"
#include "rules/war_armies.h"
#include "world/economy.h"
#include "world/game_state.h"
#include "world/turn_sequencer.h"

namespace {

// The kFirst ids begin runs of consecutive controls, one per side, so a control's id minus the
// first gives the side.
enum : int32_t {
    kClose = 2,
    kMiniMap = 3,
    kFirstSide = 7,
    kCityMana = 15,
    kSpells = 16,
    kOwnSpells = 17,
    kFirstMana = 18,
    kFirstIncome = 26,
    kFirstUpkeep = 34,
    kSpellsReport = 42,
    kFirstMax = 43,
    kFirstKind = 51,
    kMenu = 59,
    kManaTotal = 60
};
constexpr int32_t kManaReportWindow = 60;
constexpr int16_t kManaMode = 11;
constexpr int32_t kSidePicture = 17, kAbsentSide = 159;
// Indexed by a side's mana kind; kind 0 has picture 0.
constexpr int32_t kKindPicture[4] = {0, 162, 161, 160};
constexpr uint16_t kCityManaGroup = 102, kSpellsGroup = 103, kOwnSpellsGroup = 101, kManaTotalGroup = 118;

// The remainder keeps the turn sequencer's side number below the number of playing sides before it
// is used as an index.
int16_t currentSide() {
    return static_cast<int16_t>(gTurnSequencer.currentSide() % kPlayingSides);
}

// Group `group` with variant 0 for one and 1 otherwise.
void countLabel(int32_t id, uint16_t group, int n) {
    xSetLabelTextF(id, gTextTable.xGetString(group, n == 1 ? 0 : 1), {n});
}

// Sets the pictures and labels, which belong to the open dialog. The numbers per side are not set
// here but drawn by paint.
void fill() {
    for (int s = 0; s < kPlayingSides; ++s) {
        const SideRec& side = g.Side[s];
        // Side 3 in the game shows picture 17 + 3 = 20; an absent side shows the placeholder and
        // has its kind picture set to 0.
        xSetPicture(kFirstSide + s, side.bInGame ? kSidePicture + s : kAbsentSide);
        if (!side.bInGame)
            xSetPicture(kFirstKind + s, 0);
        else if (side.nManaKind >= 0 && side.nManaKind <= 3)
            xSetPicture(kFirstKind + s, kKindPicture[side.nManaKind]);
    }
    // Adds up the cities of all sides; those with level 0 or without a mana kind do not count. The
    // city count is clamped to the table first.
    int cityMana = 0;
    for (int c = 0; c < std::clamp<int>(g.nCity, 0, kMaxCities); ++c)
        if (g.City[c].nLevel > 0 && g.City[c].nManaKind != 0) cityMana += g.City[c].nMana;
    xSetLabelTextF(kCityMana, gTextTable.xGetString(kCityManaGroup, 0), {cityMana});
    // Active spells are counted for the whole game. A spell is also the current side's own when
    // its caster is a valid army index and that army belongs to the side; the index is checked
    // before the army is read.
    int spells = 0, own = 0;
    for (const SpellRec& s : g.Spell) {
        if (!s.bActive) continue;
        ++spells;
        if (isArmyIndex(s.nCaster) && sideOfArmy(g.Army[s.nCaster]) == currentSide()) ++own;
    }
    countLabel(kSpells, kSpellsGroup, spells);
    countLabel(kOwnSpells, kOwnSpellsGroup, own);
    countLabel(kManaTotal, kManaTotalGroup, g.Side[currentSide()].nManaTotal);
}

void refresh() {
    for (int32_t id : {kMenu, kSpellsReport, kClose}) xSetControlState(id, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

// The report closes before the spells report opens, so the one replaces the other, while the menu
// opens with this dialog still there.
int16_t onEvent(const xcEvent& ev) {
    if (dialogStandardEvent(ev) || ev.nType != xk_EV_ACTIVATED) return 0;
    if (ev.a == kClose) gDialogStack.xCloseDialog();
    if (ev.a == kSpellsReport) {
        gDialogStack.xCloseDialog();
        spellsReportOpen();
    }
    if (ev.a == kMenu) reportsMenuOpen(static_cast<int16_t>(ev.c), static_cast<int16_t>(ev.d), 0);
    return 0;
}

void onHover(int32_t x, int32_t y, int32_t) {
    dialogStandardHover(x, y);
}

// Finds the column whose run of ids contains the control, then draws that column's value for the
// side. Id 28, for example, is side 2 in the income column, since 28 - 26 = 2.
void paint(int32_t id, int32_t x, int32_t y, int32_t) {
    if (id == kMiniMap) return drawReportMiniMap(x, y);
    // The badge columns: the control's first id and the side's value it shows.
    struct Column {
        int32_t first;
        int32_t (*value)(int s);
    };
    // The lambdas capture nothing, so they convert to plain function pointers and read the game
    // state at the time of painting.
    static const Column kColumns[] = {
        {kFirstMana, [](int s) { return int32_t{g.Side[s].nMana}; }},
        {kFirstIncome, [](int s) { return int32_t{gSideManaIncome[s]}; }},
        {kFirstUpkeep, [](int s) { return int32_t{gSideManaUpkeep[s]}; }},
        {kFirstMax, [](int s) { return int32_t{g.Side[s].nManaMax}; }},
    };
    for (const Column& c : kColumns) {
        const int s = id - c.first;
        if (s < 0 || s >= kPlayingSides) continue;
        // A side that is absent or no longer alive passes 0 and a false flag to the badge, so its
        // stored numbers are not used.
        const bool shown = g.Side[s].bInGame && g.Side[s].bAlive;
        // The comparison marks the badge of the side whose turn it is.
        drawNumberBadge(static_cast<int16_t>(x), static_cast<int16_t>(y), shown ? c.value(s) : 0,
                        s == currentSide(), false, shown);
    }
}

} // namespace

void manaReportOpen() {
    if (!canOpenDialog()) return;
    // The casters marked are those the spells report last gathered.
    placeReportMiniMap(kManaMode, -1);
    // Income and upkeep are read from shared arrays during painting, so they are worked out before
    // the dialog opens and can be drawn.
    computeManaIncome();
    if (gDialogStack.xOpenDialog(kManaReportWindow, onEvent, refresh, onHover, dialogStandardNotify, paint,
                                 -1, -1, -1, true) != 0)
        return;
    // Reached only when the dialog has opened; fill sets the controls first, and refresh then
    // enables the buttons and draws what has changed.
    fill();
    refresh();
}
