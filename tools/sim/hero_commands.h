// Script commands of the heroes:
//   quest K    the side's hero (the one in its selected stack, else its first) asks for a quest of
//              category K
//   hire       the side takes the hero who offered to join it at this turn's start
//   levelup    the side's heroes take their new levels and spend their points as the computer would
#pragma once
#include <vector>

#include "tools/sim/sim_script.h"

namespace dv3sim {

// The kinds followed by the heroes' commands.
std::vector<CommandKind> withHeroCommands(std::vector<CommandKind> kinds);

} // namespace dv3sim
