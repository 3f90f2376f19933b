#pragma once
// Undo Movement: before a stack moves in a game on one machine, its armies' records and the side's
// selection are kept; undoing puts them back. Anything that reveals cells, clears fog or takes an
// army out of play discards the snapshot.

#include <cstdint>

#include "world/army_records.h"
#include "world/selection.h"

extern uint8_t gMoveUndoValid;
extern int16_t gMoveUndoCount;
extern ArmyRec gMoveUndoArmies[kStackMembers];
extern SelectionRec gMoveUndoSelection;

bool canUndoMove(); // never with more than one network player
void saveMoveUndo();
void discardMoveUndo(); // marks the snapshot invalid
// Puts the snapshot back; the snapshot stays, so a second undo restores the same. Nothing when a
// saved army's record is no longer the same army (freed, or taken by another side or type).
void undoMove();
