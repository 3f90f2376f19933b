// Script commands of the heroes: the side's hero (the one in its selected stack, else its first)
// asks for a quest.
#pragma once
#include <vector>

#include "tools/sim/sim_script.h"

namespace dv3sim {

// The kinds followed by the heroes' commands.
std::vector<CommandKind> withHeroCommands(std::vector<CommandKind> kinds);

} // namespace dv3sim
