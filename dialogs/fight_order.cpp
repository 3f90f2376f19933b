/*
 * Lets the player rearrange the current side's army types and turns the result into one position
 * word per type slot. fightOrderOpen builds a list from the game state into gShown; presses, arrow
 * moves and sorts change only that copy, and the paint and refresh callbacks read it. OK inverts
 * the list into positions and posts them after closing, while Cancel just closes. msgArmyTypeOrder
 * stores the words in the game state, and initArmyTypeOrder calls it directly with the strength
 * order.
 */
#include "dialogs/fight_order.h"

#include <utility>

#include "dialogs/dialog_conventions.h"
#include "dialogs/unit_info.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/draw.h"
#include "engine/event.h"
#include "engine/pictures.h"
#include "mapscreen/map_paint.h"
#include "rules/message_senders.h"
#include "world/game_state.h"

namespace {

enum : int32_t { kOk = 2, kCancel = 3, kUp = 6, kDown = 7, kGrid = 8, kHelpLabel = 9, kSort = 12 };
constexpr int16_t kCellPicture = 34, kSelectedCellPicture = 43;

bool validSide(int16_t side) {
    return side >= 0 && side < kSides;
}

// Insertion sort: an entry moves before the one ahead of it while that one is greater.
template <class Greater>
void insertionSort(FightOrderList& list, Greater greater) {
    // Equal entries never swap, so the sort is stable; both orderings below depend on that for
    // ties.
    for (int i = 1; i < list.nCount; ++i)
        for (int j = i; j > 0 && greater(list.nSlot[j - 1], list.nSlot[j]); --j)
            std::swap(list.nSlot[j - 1], list.nSlot[j]);
}

// The window's working state, kept after it closes and replaced at the next fightOrderOpen.
FightOrderList gShown;
int16_t gShownSide = 0;

void redrawGrid() {
    xMarkControlDirty(kGrid);
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}

void fightOrderOnRefresh() {
    const int16_t sel = gShown.nSelected;
    // With no selection (-1) both arrows are off; at position 0 Up is off, and at the last
    // position Down is.
    xSetControlState(kUp, sel >= 1 ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    xSetControlState(kDown, sel >= 0 && sel < gShown.nCount - 1 ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    for (int32_t id : {kOk, kCancel, kGrid, kHelpLabel, kSort}) xSetControlState(id, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

void fightOrderOnHover(int32_t x, int32_t y, int32_t) {
    dialogStandardHover(x, y);
}

void fightOrderOnPaint(int32_t id, int32_t x, int32_t y, int32_t) {
    if (id != kGrid) return;
    for (int16_t i = 0; i < gShown.nCount; ++i) {
        // Cells run left to right, then down: position 7 lands in column 2 of row 1, at x + 100, y
        // + 50.
        const int32_t cx = x + kFightOrderCell * (i % kFightOrderColumns);
        const int32_t cy = y + kFightOrderCell * (i / kFightOrderColumns);
        const bool selected = i == gShown.nSelected;
        const auto background =
            static_cast<int16_t>((selected ? kSelectedCellPicture : kCellPicture) + gShownSide);
        // Each cell is framed, gold when selected; without the cell pictures the inside is plain.
        xRect(cx, cy, kFightOrderCell, kFightOrderCell, selected ? 184 : 200);
        if (!gPictureList.xFind(background)) {
            xFill(cx + 1, cy + 1, kFightOrderCell - 2, kFightOrderCell - 2, selected ? 184 : 200);
            xBevel(cx + 1, cy + 1, kFightOrderCell - 2, kFightOrderCell - 2, 205, 10);
        }
        drawArmyIcon(static_cast<int16_t>(cx + 1), static_cast<int16_t>(cy + 1),
                     static_cast<int16_t>(gShown.nSlot[i]), static_cast<uint16_t>(gShownSide), background, 0,
                     -1);
    }
}

} // namespace

FightOrderList fightOrderList(int16_t side) {
    FightOrderList list;
    if (!validSide(side)) return list;
    // A slot counts as an existing type when it names a file. Filling in slot order is what gives
    // ties that order after the sort.
    for (uint16_t slot = 0; slot < kFightOrderTypes; ++slot)
        if (g.ArmyType[side][slot].szFile[0]) list.nSlot[list.nCount++] = slot;
    const SideRec& s = g.Side[side];
    insertionSort(list, [&](uint16_t a, uint16_t b) { return s.nArmyOrder[a] > s.nArmyOrder[b]; });
    return list;
}

void sortArmyTypesByStrength(FightOrderList& list, int16_t side) {
    if (!validSide(side)) return;
    const ArmyTypeRec* types = g.ArmyType[side];
    insertionSort(list, [&](uint16_t a, uint16_t b) {
        const ArmyTypeRec& ta = types[a];
        const ArmyTypeRec& tb = types[b];
        // A later key decides only when the earlier ones are equal: 2 turns with strength 6 goes
        // after 2 turns with strength 4, whatever their hits.
        if (ta.nTurns != tb.nTurns) return ta.nTurns > tb.nTurns;
        if (ta.nStrength != tb.nStrength) return ta.nStrength > tb.nStrength;
        return ta.nHits > tb.nHits;
    });
}

void fightOrderPress(FightOrderList& list, int16_t position) {
    if (position < 0 || position >= list.nCount) return;
    if (position == list.nSelected) {
        list.nSelected = -1;
    } else if (list.nSelected >= 0 && !list.bMoved) {
        // Pressing 0 and then 2 turns A B C into C B A. After an arrow move bMoved blocks this, so
        // the next press on another cell selects it instead of exchanging the two.
        std::swap(list.nSlot[position], list.nSlot[list.nSelected]);
        list.nSelected = -1;
    } else {
        list.nSelected = position;
    }
    list.bMoved = 0;
}

void fightOrderMove(FightOrderList& list, int16_t step) {
    const int to = list.nSelected + step;
    // The selection needs its own test: from -1 a step of +1 gives 0, which the range check alone
    // would accept.
    if (list.nSelected < 0 || (step != -1 && step != 1) || to < 0 || to >= list.nCount) return;
    std::swap(list.nSlot[list.nSelected], list.nSlot[to]);
    list.nSelected = static_cast<int16_t>(to);
    list.bMoved = 1;
}

int16_t fightOrderPositionAt(const FightOrderList& list, int32_t x, int32_t y) {
    // Without the upper limit x = 260 in row 0 would count as position 5, the start of row 1.
    // Negative points are refused first since division truncates -10 / 50 to 0.
    if (x < 0 || y < 0 || x >= kFightOrderColumns * kFightOrderCell) return -1;
    const int32_t pos = (y / kFightOrderCell) * kFightOrderColumns + x / kFightOrderCell;
    return pos < list.nCount ? static_cast<int16_t>(pos) : -1;
}

void fightOrderPositions(const FightOrderList& list, uint16_t order[kFightOrderTypes]) {
    for (int slot = 0; slot < kFightOrderTypes; ++slot) order[slot] = 0;
    // Slots 4, 0, 2 in the list give order[4] = 0, order[0] = 1 and order[2] = 2. The test skips
    // kNoFightSlot, which would index far past the array.
    for (int pos = 0; pos < list.nCount; ++pos)
        if (list.nSlot[pos] < kFightOrderTypes) order[list.nSlot[pos]] = static_cast<uint16_t>(pos);
}

void initArmyTypeOrder(int16_t side) {
    if (!validSide(side)) return;
    FightOrderList list = fightOrderList(side);
    sortArmyTypesByStrength(list, side);
    uint16_t order[kFightOrderTypes];
    fightOrderPositions(list, order);
    msgArmyTypeOrder(side, order);
}

void msgArmyTypeOrder(int16_t side, const uint16_t order[kFightOrderTypes]) {
    if (!validSide(side)) return;
    // Every word is checked before the first is stored, so a refused order leaves the side
    // unchanged.
    for (int slot = 0; slot < kFightOrderTypes; ++slot)
        if (order[slot] >= kFightOrderTypes) return;
    for (int slot = 0; slot < kFightOrderTypes; ++slot) g.Side[side].nArmyOrder[slot] = order[slot];
}

int16_t fightOrderOnEvent(const xcEvent& ev) {
    switch (ev.nType) {
    case xk_EV_HELDPRESS: {
        if (ev.a != kGrid) break;
        const xcControl* grid = gDialogStack.xFindControl(kGrid);
        if (!grid) break;
        const int16_t pos = fightOrderPositionAt(gShown, ev.c - grid->xLeft(), ev.d - grid->xTop());
        if (pos < 0) break;
        // With bit 0 of ev.b set, the press shows the type's details and leaves the selection
        // alone.
        if (ev.b & 1) {
            unitInfoShowArmyType(static_cast<int16_t>(ev.c), static_cast<int16_t>(ev.d), gShownSide,
                                 static_cast<int16_t>(gShown.nSlot[pos]));
            break;
        }
        fightOrderPress(gShown, pos);
        redrawGrid();
        break;
    }
    case xk_EV_ACTIVATED:
        if (ev.a == kUp || ev.a == kDown) {
            fightOrderMove(gShown, ev.a == kUp ? -1 : 1);
            redrawGrid();
        } else if (ev.a == kSort) {
            sortArmyTypesByStrength(gShown, gShownSide);
            redrawGrid();
        } else if (ev.a == kOk) {
            uint16_t order[kFightOrderTypes];
            // Positions and side are taken into locals before the window closes, so the post does
            // not depend on window state.
            fightOrderPositions(gShown, order);
            const int16_t side = gShownSide;
            gDialogStack.xCloseDialog();
            postArmyTypeOrder(side, order);
        } else if (ev.a == kCancel) {
            gDialogStack.xCloseDialog();
        }
        break;
    default:
        dialogStandardEvent(ev);
        break;
    }
    return 0;
}

const FightOrderList& fightOrderShown() {
    return gShown;
}

void fightOrderOpen() {
    // Filled before the dialog opens, because its callbacks draw from gShown and gShownSide.
    gShownSide = g.nCurSide;
    gShown = fightOrderList(gShownSide);
    if (!canOpenDialog() || !validSide(gShownSide) ||
        gDialogStack.xOpenDialog(kFightOrderWindow, fightOrderOnEvent, fightOrderOnRefresh, fightOrderOnHover,
                                 dialogStandardNotify, fightOrderOnPaint, -1, -1, -1, false) != 0)
        return;
    xMarkControlDirty(kGrid);
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}
