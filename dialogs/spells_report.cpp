// The spells report (window 58): the current side's spells in force, each kept or to be ended when
// the player presses Done, beside the mini-map of their casters.
#include "dialogs/common_dialogs.h"
#include "dialogs/dialog_conventions.h"
#include "dialogs/report_minimap.h"
#include "dialogs/reports.h"
#include "dialogs/spell_list.h"
#include "dialogs/unit_info.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/rect.h"
#include "engine/text_table.h"
#include "mapscreen/map_frame.h"
#include "mapscreen/map_paint.h"
#include "mapscreen/strategic_map.h"
#include "rules/message_senders.h"
#include "world/economy.h"
#include "world/game_state.h"

namespace {

// The kFirst ids each start a block of five, one control per row, so row 2 has its hero label at
// 18 and its keep box at 33.
enum : int32_t {
    kDone = 2,
    kMiniMap = 3,
    kCount = 4,
    kMana = 8,
    kIncome = 9,
    kUpkeep = 10,
    kFirstCaster = 11,
    kFirstHero = 16,
    kFirstSpell = 21,
    kFirstCost = 26,
    kFirstKeep = 31,
    kFirstInfo = 36,
    kFirstRow = 41,
    kMapArea = 46,
    kCancel = 47
};
constexpr int16_t kSpellsMode = 10;
constexpr int16_t kKeptColour = 144, kEndedColour = 70;
constexpr int32_t kCasterBackground = 34, kChosenBackground = 43;
constexpr uint16_t kCountGroup = 101;

// The player's wish for each row. Nothing in the game changes while boxes are toggled; only done()
// acts on it.
bool gKeep[kSpellListRows];

int rows() {
    return gSpellList.nCount;
}

// The row of a control among five starting at `first`; -1 outside them or beyond the listed rows.
int rowOf(int32_t id, int32_t first) {
    const int r = id - first;
    return r >= 0 && r < rows() ? r : -1;
}

// Writes the labels directly, but only marks the badges, icons and mini-map dirty, as paint()
// draws those.
void fill() {
    for (int32_t id : {kMana, kIncome, kUpkeep, kMiniMap}) xMarkControlDirty(id);
    xSetLabelTextF(kCount, gTextTable.xGetString(kCountGroup, rows() == 1 ? 0 : 1), {rows()});
    for (int r = 0; r < kSpellListRows; ++r) {
        const bool listed = r < rows();
        // Empty rows take the kept colour, so a stale flag beyond the list has no effect.
        const int16_t colour = !listed || gKeep[r] ? kKeptColour : kEndedColour;
        xSetLabelText(kFirstHero + r, listed ? gSpellList.Entry[r].szHero : "");
        xSetLabelText(kFirstSpell + r, listed ? gSpellList.Entry[r].szSpell : "");
        xSetLabelColours(kFirstHero + r, colour, 10, 10);
        xSetLabelColours(kFirstSpell + r, colour, 10, 10);
        xMarkControlDirty(kFirstCaster + r);
        xMarkControlDirty(kFirstCost + r);
    }
}

// Rows beyond the list have their keep, row and info controls disabled, while the map area and
// both buttons stay usable.
void refresh() {
    for (int r = 0; r < kSpellListRows; ++r)
        for (int32_t first : {kFirstKeep, kFirstRow, kFirstInfo})
            xSetControlState(first + r, r < rows() ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    for (int32_t id : {kMapArea, kDone, kCancel}) xSetControlState(id, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

void choose(int row) {
    // A negative row is the answer of nearestSpellRow when nothing is listed, and a repeated
    // choice needs no redraw.
    if (row < 0 || row == gSpellList.nChosen) return;
    // The previous caster is repainted to lose its highlight. With nothing chosen yet nChosen is
    // 0xFFFF, fails this test and marks no control.
    if (gSpellList.nChosen < kSpellListRows) xMarkControlDirty(kFirstCaster + gSpellList.nChosen);
    xMarkControlDirty(kFirstCaster + row);
    gSpellList.nChosen = static_cast<uint16_t>(row);
    // The map gets the row as its marked entry, so it highlights the same caster as the list.
    gDialogStrategicMap.setModeIfChanged(kSpellsMode, static_cast<int16_t>(row));
    xMarkControlDirty(kMiniMap);
    refresh();
}

void done() {
    // Requests go out by spell slot rather than by row, and only for rows the player unticked.
    // Cancel skips this loop, so the spells stay as they were.
    for (int r = 0; r < rows(); ++r)
        if (!gKeep[r]) postEndSpell(gSpellList.Entry[r].nSlot);
    gDialogStack.xCloseDialog();
}

// Shows the caster's army for a press on a row and the spell's effects for one on its info
// control. False means the press was elsewhere and still goes to the standard handling.
bool rightPress(const xcEvent& ev) {
    if (ev.nType != xk_EV_RPRESS) return false;
    if (const int r = rowOf(ev.a, kFirstRow); r >= 0) {
        unitInfoShowArmy(static_cast<int16_t>(ev.c), static_cast<int16_t>(ev.d), gSpellList.Entry[r].nCaster);
        return true;
    }
    if (const int r = rowOf(ev.a, kFirstInfo); r >= 0) {
        textPopupOpen(gSpellList.Entry[r].szSpell, describeSpellEffects(r).c_str(), ev.c, ev.d);
        return true;
    }
    return false;
}

int16_t onEvent(const xcEvent& ev) {
    // Handled for drags as well as presses, so the choice follows the pointer across the map to
    // the nearest caster.
    if ((ev.nType == xk_EV_HELDPRESS || ev.nType == xk_EV_HELDDRAG) && ev.a == kMapArea) {
        int16_t tx = 0, ty = 0;
        if (reportMiniMapCell(ev, kMapArea, &tx, &ty)) choose(nearestSpellRow(tx, ty));
        return 0;
    }
    // The own right-press handling runs before the standard one, so a listed row shows its popup
    // there instead.
    if (rightPress(ev) || dialogStandardEvent(ev)) return 0;
    if (ev.nType == xk_EV_CHECKED) {
        if (const int r = rowOf(ev.a, kFirstKeep); r >= 0) {
            // Flips the flag without reading the box's state, which works because both start as
            // ticked when the report opens.
            gKeep[r] = !gKeep[r];
            fill();
            refresh();
        }
        return 0;
    }
    if (ev.nType != xk_EV_ACTIVATED) return 0;
    // Choosing a row only moves the highlight; whether the spell is kept depends on its box alone.
    if (const int r = rowOf(ev.a, kFirstRow); r >= 0) choose(r);
    if (ev.a == kDone) done();
    if (ev.a == kCancel) gDialogStack.xCloseDialog();
    return 0;
}

void onHover(int32_t x, int32_t y, int32_t) {
    dialogStandardHover(x, y);
}

// Takes a size and turns it into the corner coordinates the background call needs.
void repaint(int32_t x, int32_t y, int32_t w, int32_t h) {
    const xcRect area{x, y, x + w, y + h};
    gDialogStack.xRepaintBackground(&area);
}

void paint(int32_t id, int32_t x, int32_t y, int32_t) {
    // The modulo keeps the index inside the playing sides' mana tables.
    const int side = gSpellList.nSide % kPlayingSides;
    const auto sx = static_cast<int16_t>(x), sy = static_cast<int16_t>(y);
    if (id == kMiniMap) drawReportMiniMap(x, y);
    if (id == kMana) drawNumberBadge(sx, sy, g.Side[side].nMana, false, false, true);
    if (id == kIncome) drawNumberBadge(sx, sy, gSideManaIncome[side], false, false, true);
    if (id == kUpkeep) drawNumberBadge(sx, sy, gSideManaUpkeep[side], false, false, true);
    if (id >= kFirstCaster && id < kFirstCaster + kSpellListRows) {
        const int r = rowOf(id, kFirstCaster);
        // An unlisted row has no army to draw, so its icon area is put back to plain background.
        if (r < 0) return repaint(x, y, 50, 50);
        // Each side has its own background picture after the base: for side 3 it is 46 when chosen
        // and 37 otherwise.
        const int32_t back = (r == gSpellList.nChosen ? kChosenBackground : kCasterBackground) + side;
        drawArmyIcon(sx, sy, gSpellList.Entry[r].nCaster, 0xFFFF, static_cast<int16_t>(back), 0, -1);
    }
    if (id >= kFirstCost && id < kFirstCost + kSpellListRows) {
        const int r = rowOf(id, kFirstCost);
        if (r < 0) return repaint(x, y, 40, 20);
        // The negated keep flag changes the cost badge of a spell about to be ended, in step with
        // the label colour from fill().
        drawNumberBadge(sx, sy, gSpellList.Entry[r].nCost, !gKeep[r], false, true);
    }
}

} // namespace

void spellsReportOpen() {
    if (!canOpenDialog()) return;
    // Flags and list are prepared before the window opens, since its paint and refresh handlers
    // read both.
    for (bool& k : gKeep) k = true;
    gatherSideSpells();
    // No entry is marked at first, in agreement with the choice gatherSideSpells has just cleared.
    placeReportMiniMap(kSpellsMode, -1);
    if (gDialogStack.xOpenDialog(kSpellsReportWindow, onEvent, refresh, onHover, dialogStandardNotify, paint,
                                 -1, -1, -1, true) != 0)
        return;
    // Ticks the boxes to match gKeep; later toggles depend on the two agreeing.
    for (int r = 0; r < kSpellListRows; ++r) xSetCheck(kFirstKeep + r, 1);
    fill();
    refresh();
}
