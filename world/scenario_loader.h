#pragma once
// A new game from the chosen scenario folder: the save header, g and the map reset, every scenario
// file read in a fixed order behind the progress window, the main screen laid out and opened.

// 1 when the game is ready and its main screen open; 0 when a step failed (the progress window is
// closed again, lastGameFileError says which file and why, and the caller stays on its set-up
// screen).
int loadScenario();
// Sides not taking part, or switched off, are out of play; every side gets the default army order,
// the map revealed unless it is hidden, and no bankrupt mark. Always 1.
int resetSides();
// The map view, the mini-map and the status bar for the screen width; false when a view cannot be
// set up. Another width than 640, 800 or 1024 places no view, nor does a world without its services.
// The movement starts either way.
bool placeMainScreenViews();
// Marks the Undo Movement snapshot invalid.
void resetMoveUndo();
