#pragma once
// The Undo Movement snapshot: the current side's selected armies and selection before a move.

void saveMoveUndo();
void discardMoveUndo(); // marks the snapshot invalid
void undoMove();        // puts the snapshot back
