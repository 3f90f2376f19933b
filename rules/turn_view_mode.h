#pragma once
// How the map shows the coming turn: g.nViewMode and g.nWatchMode for the current side. Watch mode
// 2 is a person's own turn, 1 shows every move (no person plays), 3 a computer side's moves within
// what the viewed side may see, 4 all of them, 0 none.

void updateTurnViewMode();
