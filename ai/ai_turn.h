#pragma once
// The computer player's turn driver.

#include <cstdint>

// The city graph and claims, outside g, are built (not saved; rebuilt for a new or loaded game).
extern uint16_t gCityGraphBuilt;

void aiRunTurn(); // the computer side's whole turn, on the host
// clear: every side's record is marked uninitialised (AiSideRec.bInit = 0); always marks the city
// graph unbuilt; rebuild: builds it again at once. A new game passes (1, 1), a loaded game (1, 0),
// which keeps the saved records.
void aiReset(uint16_t rebuild, uint16_t clear);
// Builds the city graph from the map; first initialises every side record not yet initialised.
void aiBuildCityGraph();
// Every record with AiSideRec.bInit 0 starts afresh: no search type, no razing, no roles, cities
// hidden when the map is; records already initialised are left alone.
void aiInitSideRecords();
