#pragma once
// The player's Save, Save As and Load commands, and the network game's autosave.

#include <cstdint>

// Save: under the game's name, or through Save As while it has none. False in a network game and
// for a name that is empty or all blanks.
bool saveCurrentGame(uint8_t flag);
// Save As: the save dialog. False in a network game.
bool saveGameAs(uint8_t flag);
// Load: the saved-game browser. Always true.
bool chooseGameToLoad();
// Each machine of a network game saves its own "NETSAVES\name_turn.SAV" and deletes the one autosave
// that falls out of the kept count (a negative count keeps them all).
void autosaveNetGame();
