#pragma once
// Writes the random map of the chosen values as the scenario folder "RandScen\<name>" that the game
// then loads like any other. Every machine with the same values writes the same files.

#include <cstdint>
#include <functional>

#include "setup/random_map_params.h"

// Called with each percent (0-100) as the writer goes.
using RandomMapProgress = std::function<void(uint16_t)>;

// True when the terrain was made and every file written. `setId` picks the generator (0 the only
// one); `setName` the template folder "Random\<setName>". A name that is not [A-Za-z0-9_-] only is
// refused before anything is made.
bool writeRandomScenario(const RandomMapParams& params, uint16_t setId, const char* setName,
                         const RandomMapProgress& progress = {});

// True for a random map name: 1 to 8 of [A-Za-z0-9_-].
bool isRandomMapName(const char* name);

// Brings the size, terrain set, counts and layout into the ranges of the tables (the counts into
// the chosen size's) and the name to [A-Za-z0-9_-], terminated; "Random" when nothing is left.
void clampRandomMapParams(RandomMapParams& params);
