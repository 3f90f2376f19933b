#pragma once
// --random: the random map the driver writes before the game starts from it.

#include <string>

#include "tools/sim/sim_options.h"

namespace dv3sim {

// Writes RANDSCEN\SIMRAND from the option's values (clamped to the size's ranges); false with a
// message when it cannot.
bool writeSimRandomMap(const SimOptions& opt, std::string& error);

// In a network game the host posts the option's values as the random map page's messages, then
// Generate: every machine writes the map from what it received.
void postSimRandomMap(const SimOptions& opt);

} // namespace dv3sim
