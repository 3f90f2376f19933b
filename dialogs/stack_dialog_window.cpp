// The stack dialog's window (14): eight rows of the armies on the selected stack's cell, regrouped
// on a copy of the army bar until OK sends the new grouping to every machine.
#include <cstring>

#include "dialogs/army_facts.h"
#include "dialogs/dialog_conventions.h"
#include "dialogs/stack_dialog.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/text_table.h"
#include "mapscreen/map_messages.h"
#include "mapscreen/map_paint.h"
#include "rules/ability_texts.h"
#include "rules/battle_setup.h"
#include "rules/city_owner.h"
#include "rules/message_senders.h"
#include "rules/war_armies.h"
#include "rules/war_services.h"
#include "world/army_bar.h"
#include "world/game_state.h"

namespace {

// Ids of the first control of each run; row r's control is the base plus r, eight ids apart.
// Terrain and ability labels alternate instead: row 2 has 53 and 54, and row 7 ends at 64, just
// below kToggle.
enum : int32_t {
    kRowPicture = 1,
    kName = 9,
    kStrength = 17,
    kHits = 25,
    kMoves = 33,
    kMoveKind = 41,
    kTerrain = 49, // + 2 x row
    kAbility = 50, // + 2 x row
    kToggle = 65,
    kSelectGroup = 73,
    kOk = 81,
    kCancel = 82,
    kGroupAll = 83,
};
constexpr uint16_t kClosedTexts = 15;
constexpr int16_t kClosedTenths = 30;

// One block for all the window's state, replaced as a whole before opening, after a failed open
// and on the closed notification, so no rows or pending battle carry over to the next opening.
struct StackDialogState {
    bool bOpen = false;
    ArmyBarRec rows{};
    bool bPendingTile = false;
    int16_t nPendingX = 0, nPendingY = 0;
};
StackDialogState gStack;

// bOpen alone is not enough: it stays true while another dialog covers this one, and then the
// current id differs.
bool onTop() {
    return gStack.bOpen && gDialogStack.xGetCurrentId() == uint32_t(kStackDialogList);
}

// Bounds the copied count before it limits any access to nArmy: -1 reads as 0, and a count above
// kStackMembers reads as kStackMembers.
int16_t rowCount() {
    const int16_t n = gStack.rows.nCount;
    return n < 0 ? 0 : n > kStackMembers ? kStackMembers : n;
}

// The effective value appears only on a selected row where it differs: base 5 and effective 7 give
// "5 (7)" when selected and "5" otherwise.
void statText(int32_t id, int base, int effective, bool selected) {
    if (base == effective || !selected)
        xSetLabelTextF(id, "%d", {base});
    else
        xSetLabelTextF(id, "%d (%d)", {base, effective});
}

void fillRow(int16_t row) {
    // The picture is painted from the selection and the groups, which a click on another row can
    // change, so it is marked even when this row's army is the same.
    xMarkControlDirty(kRowPicture + row);
    const int32_t terrain = kTerrain + 2 * row, ability = kAbility + 2 * row;
    // A row past the count takes index 0 and depends on isArmyIndex refusing it, which sends it to
    // the branch that blanks its labels.
    const uint16_t army = row < rowCount() ? gStack.rows.nArmy[row] : 0;
    if (!isArmyIndex(army)) {
        for (int32_t id : {kName + row, kStrength + row, kHits + row, kMoves + row, terrain, ability})
            xSetLabelText(id, "");
        xSetPicture(kMoveKind + row, 0);
        return;
    }
    const ArmyRec& a = g.Army[army];
    char name[17];
    if (isHeroArmy(a))
        copyName(name, sizeof name, heroOfArmy(a).szName, sizeof heroOfArmy(a).szName);
    else
        copyName(name, sizeof name, typeOfArmy(a).szName, sizeof typeOfArmy(a).szName);
    xSetLabelText(kName + row, name);
    EffectiveStatsRec effective{};
    calcEffectiveArmyStats(static_cast<int16_t>(army), false, effective);
    const bool selected = gStack.rows.bSelected[row] != 0;
    statText(kStrength + row, static_cast<int>(armyStrength(a)), effective.nStrength, selected);
    statText(kHits + row, static_cast<int>(armyHits(a)), effective.nHits, selected);
    xSetLabelTextF(kMoves + row, "%d", {armyMovesLeft(a)});
    const uint8_t kind = armyMoveKind(a, false);
    if (kind <= MOVE_KIND_FLY) xSetPicture(kMoveKind + row, moveKindPicture(kind));
    char text[kTerrainBonusText];
    armyTerrainBonusText(a, text, sizeof text);
    xSetLabelText(terrain, text);
    const BonusRec first = armyFirstAbility(a);
    if (first.nCode == BONUS_NONE) {
        xSetLabelText(ability, "No special abilities");
    } else {
        char words[kAbilityText];
        formatAbility(first, false, words, sizeof words);
        xSetLabelText(ability, words);
    }
}

void stackDialogFill(bool) {
    for (int16_t row = 0; row < kStackMembers; ++row) fillRow(row);
}

// Buttons of rows past the count are disabled, which keeps clicks from handing the toggle and
// select functions a row without an army. Grouping all needs at least two rows.
void stackDialogOnRefresh() {
    const int16_t count = rowCount();
    for (int32_t row = 0; row < kStackMembers; ++row) {
        const uint16_t state = row < count ? xk_STATE_NORMAL : xk_STATE_DISABLED;
        xSetControlState(kToggle + row, state);
        xSetControlState(kSelectGroup + row, state);
    }
    xSetControlState(kGroupAll, count < 2 ? xk_STATE_DISABLED : xk_STATE_NORMAL);
    xSetControlState(kOk, xk_STATE_NORMAL);
    xSetControlState(kCancel, xk_STATE_NORMAL);
}

// One click can regroup or deselect several rows, so every row is refilled, before the refresh and
// the drawing that show the result.
void redrawAll() {
    stackDialogFill(false);
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}

// The window goes first and the two map lines are posted after it.
void closeWithLines() {
    gDialogStack.xCloseDialog();
    postMapMessage(gTextTable.xGetString(kClosedTexts, 0), kClosedTenths);
    postMapMessage(gTextTable.xGetString(kClosedTexts, 1), kClosedTenths);
}

// Only activations act on the rows; the id gives the row by subtraction, so 67 is the toggle of
// row 2. Row and group buttons change gStack.rows alone, and the grouping leaves the window only
// through OK.
int16_t stackDialogOnEvent(const xcEvent& ev) {
    if (ev.nType != xk_EV_ACTIVATED) {
        dialogStandardEvent(ev);
        return 0;
    }
    const int32_t id = ev.a;
    if (id >= kToggle && id < kToggle + kStackMembers) {
        stackDialogToggleRow(gStack.rows, static_cast<int16_t>(id - kToggle));
        redrawAll();
    } else if (id >= kSelectGroup && id < kSelectGroup + kStackMembers) {
        stackDialogSelectGroup(gStack.rows, static_cast<int16_t>(id - kSelectGroup));
        redrawAll();
    } else if (id == kGroupAll) {
        stackDialogGroupAll(gStack.rows);
        redrawAll();
    } else if (id == kOk) {
        RegroupStackMsg message;
        // The copy is byte for byte, so the message must keep the field order of ArmyBarRec too;
        // the assertion catches only a difference in size.
        static_assert(sizeof message == sizeof gStack.rows);
        std::memcpy(&message, &gStack.rows, sizeof message);
        postRegroupStack(message);
        // The handler may already have closed the window (its stack changed).
        if (onTop()) gDialogStack.xCloseDialog();
    } else if (id == kCancel) {
        // Cancel sends nothing, and the closed notification then discards the edited copy.
        gDialogStack.xCloseDialog();
    }
    return 0;
}

void stackDialogOnHover(int32_t x, int32_t y, int32_t) {
    dialogStandardHover(x, y);
}

void stackDialogOnNotify(int32_t code) {
    switch (code) {
    case xk_NOTIFY_OPENED:
        for (int32_t id : {kGroupAll, kOk, kCancel}) xMarkControlDirty(id);
        gDialogStack.xDrawShadowOrDim();
        break;
    case xk_NOTIFY_CLOSED:
        // This also clears bOpen, so stackDialogRows gives null and both change handlers return
        // early from here on.
        gStack = StackDialogState{};
        break;
    case xk_NOTIFY_UNCOVERED:
        if (gStack.bPendingTile) {
            // Cleared before the replay, because the handler sets it again if the window is still
            // not on top. The handler also compares the position anew, so a first army that has
            // since moved elsewhere keeps the window open.
            gStack.bPendingTile = false;
            stackDialogOnTileChanged(gStack.nPendingX, gStack.nPendingY);
        }
        // The bar may have changed while the window was covered, when this check did nothing, so
        // it is repeated here. Either handler may close the window, hence the onTop test before
        // drawing.
        stackDialogOnStackChanged();
        if (onTop()) {
            gDialogStack.xRefresh();
            gDialogStack.xDrawDirty();
        }
        break;
    default:
        break;
    }
}

void stackDialogOnPaint(int32_t id, int32_t x, int32_t y, int32_t) {
    if (id < kRowPicture || id >= kRowPicture + kStackMembers) return;
    const auto row = static_cast<int16_t>(id - kRowPicture);
    const int16_t background = stackDialogRowPicture(gStack.rows, row);
    // The same two tests as in fillRow, so a row with blank labels also gets the empty picture.
    if (row >= rowCount() || !isArmyIndex(gStack.rows.nArmy[row])) {
        xDrawPicture(kStackDialogEmptyPicture, x, y);
        return;
    }
    drawArmyIcon(static_cast<int16_t>(x), static_cast<int16_t>(y),
                 static_cast<int16_t>(gStack.rows.nArmy[row]), 0xFFFF, background, 0, -1);
}

} // namespace

// The pointer is to the live state, not a copy: its contents change with each click and are
// cleared on closing.
const ArmyBarRec* stackDialogRows() {
    return gStack.bOpen ? &gStack.rows : nullptr;
}

void stackDialogOpen() {
    const int16_t side = g.nCurSide;
    if (side < 0 || side >= kPlayingSides || gSelection[side].nCount < 1 || !canOpenDialog()) return;
    gStack = StackDialogState{};
    stackDialogLoadRows(gStack.rows);
    // Both handlers stay installed after the window closes; they do nothing while bOpen is false.
    gWarServices.stackDialogOnStackChanged = stackDialogOnStackChanged;
    setTileChangedHandler(TILE_CHANGED_STACK_DIALOG, stackDialogOnTileChanged);
    // Set before the window opens, with the rows already loaded, so a callback run during opening
    // finds valid state. A failed open resets it.
    gStack.bOpen = true;
    if (gDialogStack.xOpenDialog(kStackDialogWindow, stackDialogOnEvent, stackDialogOnRefresh,
                                 stackDialogOnHover, stackDialogOnNotify, stackDialogOnPaint, -1, -1, -1,
                                 true) != 0) {
        gStack = StackDialogState{};
        return;
    }
    stackDialogFill(true);
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}

void stackDialogOnStackChanged() {
    // Only the counts are compared: five rows against a bar of four close the window, while a
    // change that keeps the count does not. A covered window is left for the uncovered
    // notification.
    if (onTop() && gArmyBar.nCount != gStack.rows.nCount) gDialogStack.xCloseDialog();
}

void stackDialogOnTileChanged(int16_t x, int16_t y) {
    // Row 0 stands for the whole cell, and its position is read from the live army record rather
    // than stored at opening.
    if (!gStack.bOpen || rowCount() < 1 || !isArmyIndex(gStack.rows.nArmy[0])) return;
    const ArmyRec& first = g.Army[gStack.rows.nArmy[0]];
    if (first.nX != x || first.nY != y) return;
    if (onTop()) {
        closeWithLines();
    } else {
        // Only the window on top can be closed, so the place is kept until this one is uncovered;
        // a later match overwrites it.
        gStack.bPendingTile = true;
        gStack.nPendingX = x;
        gStack.nPendingY = y;
    }
}
