/*
 * Handles the selected stack's rows and runs Move All for the current side. Slot and group
 * commands copy the rows of gArmyBar with their group numbers, change the copy and post the whole
 * set in one message, leaving the army records untouched here. Move All works through the armies
 * from the highest index down: it posts a selection, pumps the application until that selection
 * arrives, marks the stack's members and executes the move. The marks keep one army from being
 * moved twice, and gStopMoveAll ends the run early.
 */
#include "mapscreen/stack_panel.h"

#include "engine/application.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "platform/clock.h"
#include "rules/message_senders.h"
#include "rules/movement.h"
#include "rules/vectoring.h"
#include "world/army_bar.h"
#include "world/game_state.h"
#include "world/selection.h"
#include "world/stack_primitives.h"
#include "world/state_queries.h"
#include "world/turn_sequencer.h"

// Cleared when moveAllStacks starts, then checked before each further army and on every pass of
// the selection wait.
uint32_t gStopMoveAll = 0;

namespace {

constexpr int32_t kFirstSlot = 5;
constexpr int kMinMovesForMoveAll = 5;
// How long Move All waits for its selection to come back before it gives up on that army.
constexpr uint32_t kSelectWaitMs = 3000;

// -1 while the sequencer holds no game.
int16_t currentSide() {
    return gTurnSequencer.bValid ? static_cast<int16_t>(gTurnSequencer.currentSide()) : int16_t(-1);
}

bool validSide(int16_t side) {
    return side >= 0 && side < 8;
}

void refreshAndDraw() {
    if (gDialogStack.xGetCurrentId() == 0) return;
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}

// The rows' armies and the groups their records carry now.
int16_t copyRows(uint16_t armies[kStackMembers], uint16_t groups[kStackMembers]) {
    const int16_t rows = gArmyBar.nCount > kStackMembers ? int16_t(kStackMembers) : gArmyBar.nCount;
    for (int16_t i = 0; i < rows; ++i) {
        armies[i] = gArmyBar.nArmy[i];
        groups[i] = g.Army[armies[i]].nGroup;
    }
    return rows;
}

bool inLeadGroup(int16_t n) {
    return gArmyBar.bSelected[n] != 0;
}

} // namespace

// Taking a row out gives it group 0; putting one in gives it the group of the first selected row.
// All rows are posted together with the army that shall lead the selection.
void toggleStackSlot(int16_t n) {
    const int16_t side = currentSide();
    if (!validSide(side) || n < 0 || n >= gArmyBar.nCount || n >= kStackMembers) return;
    uint16_t armies[kStackMembers] = {}, groups[kStackMembers] = {};
    const int16_t rows = copyRows(armies, groups);
    const SelectionRec& sel = gSelection[side];
    uint16_t select = sel.nLeader;
    if (inLeadGroup(n)) {
        // The last army of a selection cannot be taken out, which would leave nothing to lead it.
        if (sel.nCount < 2) return;
        groups[n] = 0;
        int16_t first = gArmyBar.nFirstSelected;
        // When the first selected row itself leaves, the next selected row takes the lead: with
        // rows 0, 1 and 3 selected, removing 0 makes row 1 the leader. Removing 3 keeps row 0.
        if (first == n)
            for (first = int16_t(n + 1); first < rows && !inLeadGroup(first); ++first) {
            }
        if (first < 0 || first >= rows) return;
        select = armies[first];
    } else {
        const int16_t lead = gArmyBar.nFirstSelected;
        if (lead < 0 || lead >= rows) return;
        uint16_t group = groups[lead];
        // A number below 2 cannot serve as a shared group, so a free one is fetched and given to
        // the lead row as well, otherwise the two would not match. With no free number nothing is
        // posted.
        if (group < 2) {
            group = findFreeGroupId();
            if (group == 0) return;
            groups[lead] = group;
        }
        groups[n] = group;
    }
    postSetGroups(side, rows, armies, groups, static_cast<int16_t>(select));
    refreshAndDraw();
}

void selectStackSlot(int16_t n) {
    const int16_t side = currentSide();
    if (!validSide(side) || n < 0 || n >= gArmyBar.nCount || n >= kStackMembers) return;
    const uint16_t army = gArmyBar.nArmy[n];
    // A row inside the lead group is taken out of it first, so that the selection posted next
    // finds it on its own. The army number was read before that, since the toggle may change the
    // bar.
    if (inLeadGroup(n)) toggleStackSlot(n);
    postSelectStack(side, static_cast<int16_t>(army));
    refreshAndDraw();
}

void groupStackArmies(int16_t groupOnly, int16_t ungroup) {
    const int16_t side = currentSide();
    if (!validSide(side)) return;
    const uint16_t leader = gSelection[side].nLeader;
    if (leader == 0 || gArmyBar.nCount < 2) return;
    uint16_t armies[kStackMembers] = {}, groups[kStackMembers] = {};
    const int16_t rows = copyRows(armies, groups);
    // Group 0 is no group: armies that carry it are each on their own.
    bool oneGroup = groups[0] != 0;
    for (int16_t i = 1; i < rows; ++i) oneGroup = oneGroup && groups[i] == groups[0];
    if (groupOnly && oneGroup) return;
    uint16_t group = 0;
    // With both arguments 0 the command toggles: groups 3, 3, 3 become 0, 0, 0, while 3, 0, 3 all
    // take the leader's group. A nonzero groupOnly outranks ungroup.
    if (!groupOnly && (ungroup || oneGroup)) {
        group = 0;
    } else {
        group = g.Army[leader].nGroup;
        if (group < 2) group = findFreeGroupId();
        if (group == 0) return;
    }
    for (int16_t i = 0; i < rows; ++i) groups[i] = group;
    postSetGroups(side, rows, armies, groups, static_cast<int16_t>(leader));
    refreshAndDraw();
}

namespace {

// Called before executeMove so that every member of the stack counts as handled and the loop in
// moveAllStacks does not pick it up again by its own index.
void markMembers(int16_t side) {
    const SelectionRec& sel = gSelection[side];
    for (uint16_t i = 0; i < sel.nCount && i < kStackMembers; ++i) armyMovedAll.set(g.Army[sel.nArmy[i]], 1);
}

// The move limit is strict: an army with 5 moves left is passed over, one with 6 goes.
bool movesOnItsOwn(const ArmyRec& a, int16_t side) {
    return armyInUse(a) && armySide(a) == unsigned(side) && a.nX >= 0 && a.nDestX >= 0 && a.nDestY >= 0 &&
           armyMovesLeft(a) > unsigned(kMinMovesForMoveAll) && !armyMovedAll(a);
}

// Pumps until the side's selection is led by the army's stack, the army left play or Move All
// was stopped; false unless the selection came.
bool waitForSelection(int16_t side, uint16_t army, uint16_t before) {
    const uint32_t start = platform::msClock();
    while (platform::msElapsed(platform::msClock(), start) < kSelectWaitMs) {
        if (gStopMoveAll || !armyInUse(g.Army[army])) return false;
        const uint16_t now = gSelection[side].nLeader;
        // Any change of leader ends the wait, since the stack may be led by another of its armies:
        // asking for army 40 may bring leader 38. A leader of 0 means the selection was lost and
        // counts as failure.
        if (now != before || now == army) return now != 0;
        // Pumping lets the posted selection be processed while this loop holds control; a negative
        // result ends the wait.
        if (gVorn.xPumpOnce(false) < 0) return false;
    }
    return false;
}

} // namespace

void moveAllStacks() {
    const int16_t side = currentSide();
    if (!validSide(side)) return;
    gStopMoveAll = 0;
    // Marks left by an earlier Move All would otherwise exclude those armies from this one.
    for (ArmyRec& a : g.Army)
        if (armyInUse(a) && armySide(a) == unsigned(side)) armyMovedAll.set(a, 0);
    const SelectionRec& sel = gSelection[side];
    // The stack already selected needs no selection message, so it moves first.
    if (sel.nLeader != 0 && g.Army[sel.nLeader].nDestX >= 0 && g.Army[sel.nLeader].nDestY >= 0) {
        markMembers(side);
        executeMove(side);
    }
    // Index 0 stands for no army and is left out. Each army is tested only when its turn comes,
    // because earlier moves may have marked it or changed it.
    for (int i = kMaxArmies - 1; i >= 1 && !gStopMoveAll; --i) {
        if (!movesOnItsOwn(g.Army[i], side)) continue;
        const uint16_t before = gSelection[side].nLeader;
        postSelectStack(side, static_cast<int16_t>(i));
        if (!waitForSelection(side, static_cast<uint16_t>(i), before)) {
            // Marked so a refused selection is not asked for again in this Move All.
            armyMovedAll.set(g.Army[i], 1);
            continue;
        }
        markMembers(side);
        executeMove(side);
    }
    refreshAndDraw();
}

void stopMoveAll(int16_t value) {
    if (value == 0) gStopMoveAll = 1;
}

void vectorSelectedStack() {
    const int16_t side = currentSide();
    if (!validSide(side)) return;
    const uint16_t leader = gSelection[side].nLeader;
    if (leader == 0) return;
    const int16_t city = cityAt(g.Army[leader].nX, g.Army[leader].nY);
    // The order is posted only when the leader stands in a city that has a vector target.
    if (city >= 0 && g.City[city].nVectorTo >= 0) postVectorStack(side);
}

void hideStackSlots() {
    for (int32_t id = kFirstSlot; id < kFirstSlot + kStackMembers; ++id) xHideControl(id);
    if (gDialogStack.xGetCurrentId() != 0) gDialogStack.xDrawDirty();
}
