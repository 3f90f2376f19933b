/*
 * Keeps one snapshot of the selected armies and the selection, and writes it back on request.
 * saveMoveUndo must run before the move, while the records still hold the old positions; undoMove
 * first compares each record with its saved copy. The valid flag ties them together.
 */
#include "mapscreen/move_undo.h"

#include "engine/net_session.h"
#include "mapscreen/status_bar.h"
#include "world/game_state.h"
#include "world/state_queries.h"

uint8_t gMoveUndoValid = 0;
int16_t gMoveUndoCount = 0;
ArmyRec gMoveUndoArmies[kStackMembers] = {};
SelectionRec gMoveUndoSelection = {};

namespace {

bool alone() {
    return gNet.nPlayers < 2;
}

bool currentSideValid() {
    return g.nCurSide >= 0 && g.nCurSide < kPlayingSides;
}

// The record still holds the army that was saved: in use, of the same side and type (and hero).
bool sameArmy(const ArmyRec& now, const ArmyRec& saved) {
    // The hero index is compared only for heroes; other armies match on side and slot alone.
    return armyInUse(now) && armySide(now) == armySide(saved) && armySlot(now) == armySlot(saved) &&
           (armySlot(saved) != kHeroSlot || armyHeroIndex(now) == armyHeroIndex(saved));
}

} // namespace

bool canUndoMove() {
    return alone() && gMoveUndoValid != 0;
}

void saveMoveUndo() {
    // Cleared first, so an early return cannot leave a half-written snapshot marked valid.
    gMoveUndoValid = 0;
    if (!alone() || !currentSideValid()) return;
    const SelectionRec& sel = gSelection[g.nCurSide];
    if (sel.nCount > kStackMembers) return;
    for (int i = 0; i < sel.nCount; ++i) {
        if (sel.nArmy[i] >= kMaxArmies) return;
        gMoveUndoArmies[i] = g.Army[sel.nArmy[i]];
    }
    gMoveUndoCount = static_cast<int16_t>(sel.nCount);
    gMoveUndoSelection = sel;
    gMoveUndoValid = 1;
}

void discardMoveUndo() {
    gMoveUndoValid = 0;
}

void undoMove() {
    if (!canUndoMove() || !currentSideValid()) return;
    const SelectionRec& saved = gMoveUndoSelection;
    // The whole stack is checked before anything is written, so an undo restores either all the
    // saved armies or none.
    for (int i = 0; i < gMoveUndoCount; ++i)
        if (!sameArmy(g.Army[saved.nArmy[i]], gMoveUndoArmies[i])) {
            gMoveUndoValid = 0;
            return;
        }
    const int16_t side = g.nCurSide;
    gSelection[side] = saved;
    for (int i = 0; i < gMoveUndoCount; ++i) g.Army[saved.nArmy[i]] = gMoveUndoArmies[i];
    gStatusBar.invalidate();
    msgSelectStack(side, static_cast<int16_t>(saved.nLeader), true, false, false, false);
    // Must follow the restored records, since the occupancy has to reflect the old positions.
    rebuildMapOccupancy();
}
