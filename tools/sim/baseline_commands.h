// The script command of a plain opponent, the yardstick the computer player is measured against:
//   advance   every city of the side without production builds the first type it offers, and every
//             stack of the side walks to the nearest city it does not hold and attacks it when next
//             to it; nothing else (no heroes' errands, no diplomacy, no garrisons)
#pragma once
#include <vector>

#include "tools/sim/sim_script.h"

namespace dv3sim {

std::vector<CommandKind> withBaselineCommands(std::vector<CommandKind> kinds);

} // namespace dv3sim
