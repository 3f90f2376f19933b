#pragma once
// A loaded game brought up on the main screen, and the save's blocks the map screen owns.

#include <cstdint>

// After a load: the campaign screen, the side assignment of a network game, or the main screen
// (opened or redrawn, its pictures bound again when `rebind`) with the turn time left. False when
// the main screen could not be laid out.
bool showLoadedGame(uint16_t kind, bool rebind, uint32_t remainingMs);
// The map view's, the mini-map's and the turn timer's blocks of the save file.
void registerMapScreenSaveSections();
