#pragma once
// Names of the game in play kept beside g (both are stored in a save game).

extern char gScenario[12]; // the scenario's folder name ("TUTORIAL" for the tutorial)
extern char gGfxSet[9];    // the graphics set name
