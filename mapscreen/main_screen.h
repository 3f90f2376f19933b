#pragma once
// The main map screen.

#include <cstdint>

// Opens the screen (the deployment screen first when g.bDeployDone is 0); bResume 1 after a
// loaded game, 0 for a new game, which also starts the turn loop.
void mainScreenOpen(int16_t bResume);

extern uint8_t gMainScreenOpen; // set while the main screen is the open page
