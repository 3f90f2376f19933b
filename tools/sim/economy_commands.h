// Script commands of production, purchases, vectoring, city levels and sites. Each takes one number; the city
// they act on is the one the side chose last with "city N".
#pragma once
#include <vector>

#include "tools/sim/sim_script.h"

namespace dv3sim {

// The kinds followed by the economy's commands.
std::vector<CommandKind> withEconomyCommands(std::vector<CommandKind> kinds);

} // namespace dv3sim
