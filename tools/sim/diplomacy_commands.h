// Script commands of diplomacy:
//   diplomacy N   N = other side * 10 + what: 0, 1 or 2 the side proposes alliance, peace or war to
//                 the other side; 3 it declares war on it at once
#pragma once
#include <vector>

#include "tools/sim/sim_script.h"

namespace dv3sim {

// The kinds followed by the diplomacy commands.
std::vector<CommandKind> withDiplomacyCommands(std::vector<CommandKind> kinds);

} // namespace dv3sim
