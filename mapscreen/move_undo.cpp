// Stand-in until Undo Movement is built: no snapshot is ever kept.
#include "mapscreen/move_undo.h"

void saveMoveUndo() {}
void discardMoveUndo() {}

void undoMove() {}
