#pragma once
// The strategic map's base pictures: the scenario's STRAT_S and STRAT_L, which a random map renders
// from its cells with its terrain set's colours.

#include <cstdint>

// On every load of a scenario or game; large: the screen is wider than 640.
void prepareStratMapImages(bool large);
// The writer's pictures of random map `name`: rendered over the template's base pictures copied
// into "RandScen\<name>\", stored there and in the working folder. The pictures are files, so
// without `save` (or without TERRCOL.DAT) nothing is rendered.
void renderRandomStratImages(const char* name, bool save);
