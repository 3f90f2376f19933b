/*
 * Edits a working copy of the army bar's rows, in which stack members are selected and grouped,
 * and writes the result back to the armies. Loading takes the group numbers from the army records;
 * toggling a row or grouping all changes selection and numbers, then sorts and marks the rows
 * again. Nothing reaches g.Army until msgRegroupStack gets the record, checks it as a whole,
 * stores the groups and selects the stack. Group 0 means ungrouped throughout.
 */
#include "dialogs/stack_dialog.h"

#include <utility>

#include "engine/debug_log.h"
#include "world/army_bar.h"
#include "world/game_state.h"
#include "world/selection.h"
#include "world/state_queries.h"

namespace {

// Ids handed to new groups lie in this range, so neither 0, the ungrouped mark, nor 1 is given
// out.
constexpr uint8_t kFirstUserGroup = 2;
constexpr uint8_t kLastUserGroup = 254;

// Clamps the count to what the row arrays hold, so loops over a record with a bad count stay in
// bounds.
int16_t rowCount(const ArmyBarRec& rows) {
    return rows.nCount < 0 ? 0 : rows.nCount > kStackMembers ? kStackMembers : rows.nCount;
}

// Ranks an army by its type in the current side's order, higher going first. Without an order, or
// with an army out of range, the rank is 0.
uint16_t typePriority(uint16_t army) {
    const uint16_t* order = sideArmyTypeOrder(g.nCurSide);
    if (!order || army >= kMaxArmies) return 0;
    return order[armySlot(g.Army[army]) % 17];
}

// Group marks and nFirstSelected don't move with the rows, so they have to be rebuilt after
// sorting.
void swapRows(ArmyBarRec& rows, int a, int b) {
    std::swap(rows.nArmy[a], rows.nArmy[b]);
    std::swap(rows.nGroupNo[a], rows.nGroupNo[b]);
    std::swap(rows.bSelected[a], rows.bSelected[b]);
}

// A higher group number moves up, and a lower one only if its row is selected. Within one group
// the type priority decides, and equal priorities keep their order.
bool movesAhead(const ArmyBarRec& rows, int i) {
    const int16_t mine = rows.nGroupNo[i];
    const int16_t above = rows.nGroupNo[i - 1];
    if (mine > above) return true;
    if (mine < above) return rows.bSelected[i] != 0;
    return typePriority(rows.nArmy[i]) > typePriority(rows.nArmy[i - 1]);
}

// The group a joining row takes: the first selected row's, or a new one.
int16_t joiningGroup(const ArmyBarRec& rows) {
    const int16_t first = rows.nFirstSelected;
    // Only a number from 2 up is extended; a selected row that is ungrouped leads to a new group.
    if (first >= 0 && first < rowCount(rows) && rows.nGroupNo[first] >= kFirstUserGroup)
        return rows.nGroupNo[first];
    return newGroupId(rows);
}

void regrouped(ArmyBarRec& rows) {
    // Sorting comes first because the marks compare each row with the one above it.
    stackDialogSortRows(rows);
    stackDialogMarkRows(rows);
}

} // namespace

void stackDialogLoadRows(ArmyBarRec& rows) {
    rows = gArmyBar;
    // The number comes from the army record instead of the bar's copy; an army index out of range
    // is treated as ungrouped.
    for (int i = 0; i < rowCount(rows); ++i)
        rows.nGroupNo[i] = rows.nArmy[i] < kMaxArmies ? g.Army[rows.nArmy[i]].nGroup : 0;
    regrouped(rows);
}

void stackDialogSortRows(ArmyBarRec& rows) {
    for (int i = 1; i < rowCount(rows); ++i)
        for (int j = i; j > 0 && movesAhead(rows, j); --j) swapRows(rows, j, j - 1);
}

void stackDialogMarkRows(ArmyBarRec& rows) {
    rows.nFirstSelected = -1;
    for (int i = 0; i < rowCount(rows); ++i) {
        // Ungrouped rows never continue one another. Groups 5, 5, 0, 0 give the marks 0, -1, 0, 0,
        // after which the first selected row's mark becomes 1.
        const bool continues = i > 0 && rows.nGroupNo[i] != 0 && rows.nGroupNo[i] == rows.nGroupNo[i - 1];
        rows.nGroupMark[i] = continues ? -1 : 0;
        if (rows.bSelected[i] && rows.nFirstSelected < 0) rows.nFirstSelected = static_cast<int16_t>(i);
    }
    if (rows.nFirstSelected >= 0) rows.nGroupMark[rows.nFirstSelected] = 1;
}

// Returns the lowest free id, or 0 when all from 2 to 254 are taken, which leaves the joining rows
// ungrouped.
uint8_t newGroupId(const ArmyBarRec& rows) {
    bool used[256] = {};
    const uint16_t side = static_cast<uint16_t>(g.nCurSide);
    for (int a = kMaxArmies - 1; a >= 1; --a) {
        const ArmyRec& army = g.Army[a];
        if (army.nX >= 0 && armySide(army) == side) used[army.nGroup] = true;
    }
    // The rows count too, because groups made in the dialog aren't in the army records yet.
    for (int i = 0; i < rowCount(rows); ++i) used[static_cast<uint8_t>(rows.nGroupNo[i])] = true;
    for (int id = kFirstUserGroup; id <= kLastUserGroup; ++id)
        if (!used[id]) return static_cast<uint8_t>(id);
    return 0;
}

void stackDialogToggleRow(ArmyBarRec& rows, int16_t row) {
    const int16_t count = rowCount(rows);
    if (row < 0 || row >= count) return;
    if (rows.bSelected[row]) {
        int selected = 0;
        for (int i = 0; i < count; ++i) selected += rows.bSelected[i] != 0;
        // The last selected row can't be taken out, so a selection never becomes empty here.
        if (selected < 2) return;
        rows.bSelected[row] = 0;
        rows.nGroupNo[row] = 0;
    } else {
        const int16_t group = joiningGroup(rows);
        // The rows already selected take the number as well, so the whole selection becomes one
        // group with the new row.
        for (int i = 0; i < count; ++i)
            if (rows.bSelected[i]) rows.nGroupNo[i] = group;
        rows.nGroupNo[row] = group;
        rows.bSelected[row] = 1;
    }
    regrouped(rows);
}

void stackDialogSelectGroup(ArmyBarRec& rows, int16_t row) {
    const int16_t count = rowCount(rows);
    if (row < 0 || row >= count) return;
    const int16_t group = rows.nGroupNo[row];
    const int16_t first = rows.nFirstSelected;
    // Picking the group that already holds the first selected row changes nothing.
    if (first >= 0 && first < count && group != 0 && rows.nGroupNo[first] == group) return;
    // A grouped row selects its whole group, an ungrouped one only itself.
    for (int i = 0; i < count; ++i) rows.bSelected[i] = group != 0 ? rows.nGroupNo[i] == group : i == row;
    stackDialogMarkRows(rows);
}

// Works as a switch: with every row selected it dissolves the grouping and leaves only the first
// row selected, otherwise it joins all rows into one group.
void stackDialogGroupAll(ArmyBarRec& rows) {
    const int16_t count = rowCount(rows);
    bool allSelected = true;
    for (int i = 0; i < count; ++i) allSelected = allSelected && rows.bSelected[i];
    if (allSelected) {
        for (int i = 0; i < count; ++i) {
            rows.nGroupNo[i] = 0;
            rows.bSelected[i] = i == 0;
        }
    } else {
        const int16_t group = joiningGroup(rows);
        for (int i = 0; i < count; ++i) {
            rows.nGroupNo[i] = group;
            rows.bSelected[i] = 1;
        }
    }
    regrouped(rows);
}

int16_t stackDialogRowPicture(const ArmyBarRec& rows, int16_t row) {
    const int16_t count = rowCount(rows);
    if (row < 0 || row >= count) return kStackDialogEmptyPicture;
    if (rows.bSelected[row]) return static_cast<int16_t>(kStackDialogSelectedPicture + g.nCurSide);
    // The running ordinal, as the army bar numbers its groups: the ids themselves run up to 254.
    int16_t ordinal = 0;
    // Each ungrouped row counts as a group of its own: groups 5, 5, 0, 0, 3 give the ordinals 0,
    // 0, 1, 2, 3.
    for (int i = 1; i <= row; ++i)
        if (rows.nGroupNo[i] == 0 || rows.nGroupNo[i] != rows.nGroupNo[i - 1]) ++ordinal;
    return static_cast<int16_t>(kStackDialogGroupPicture + ordinal);
}

// Returns the one side owning every army in the record, or -1 if the count is out of range, an
// army is invalid or unused, or the sides differ.
int16_t regroupStackSide(const ArmyBarRec& record) {
    if (record.nCount < 1 || record.nCount > kStackMembers) return -1;
    int16_t side = -1;
    for (int i = 0; i < record.nCount; ++i) {
        const uint16_t army = record.nArmy[i];
        if (army < 1 || army >= kMaxArmies || !armyInUse(g.Army[army])) return -1;
        const auto own = static_cast<int16_t>(armySide(g.Army[army]));
        if (side >= 0 && own != side) return -1;
        side = own;
    }
    return side;
}

void msgRegroupStack(const ArmyBarRec& record) {
    // The whole record is checked before the first write, so a refused one leaves every army's
    // group as it was.
    const int16_t side = regroupStackSide(record);
    if (side < 0 || side >= kPlayingSides) {
        xDebugLog(1, "regroup: refused a record of %d armies not all in use on one side", int{record.nCount});
        return;
    }
    uint16_t select = 0;
    for (int i = 0; i < record.nCount; ++i) {
        const uint16_t army = record.nArmy[i];
        // Takes the first selected army. 0 can stand for none yet because the check above admits
        // only armies from 1 up.
        if (record.bSelected[i] && !select) select = army;
        g.Army[army].nGroup = static_cast<uint8_t>(record.nGroupNo[i] & 0xFF);
    }
    // With no row selected the first army stands in, so the stack still gets a selection.
    if (!select) select = record.nArmy[0];
    // Comes after the loop, so the stack is selected with its new groups already stored.
    msgSelectStack(side, static_cast<int16_t>(select), true, false, true, false);
}
