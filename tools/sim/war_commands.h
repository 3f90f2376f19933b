// Script commands of movement and battle. Each takes at most one number; the cell they act on is
// the one the side chose last with "cell N", N being x * 1000 + y.
//   cell N     the cell of the next commands
//   select     the side's stack standing on the cell becomes its selected stack
//   move       the selected stack goes to the cell; the command waits for the move to end
//   attack     the selected stack attacks the cell and waits for the battle
//   capture K  the side's choice after it takes a city: 0 occupy, 1 pillage, 2 sack, 3 raze
#pragma once
#include <cstdint>
#include <vector>

#include "tools/sim/sim_script.h"

namespace dv3sim {

// The kinds followed by the war's commands.
std::vector<CommandKind> withWarCommands(std::vector<CommandKind> kinds);

// Battle seeds as this machine hosts them: a run of the driver draws them from its own series
// started at the run's seed, so a scripted game is played the same way every time.
void useScriptedBattleSeeds(uint32_t seed);

} // namespace dv3sim
