/*
 * Defines the two shared name buffers, both empty at the start.
 */
#include "world/current_scenario.h"

char gScenario[12] = {};
char gGfxSet[9] = {};
