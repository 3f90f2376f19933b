// Script commands of movement and battle. Each takes at most one number; the cell they act on is
// the one the side chose last with "cell N", N being x * 1000 + y.
//   cell N     the cell of the next commands
//   select     the side's stack standing on the cell becomes its selected stack
//   move       the selected stack goes to the cell; the command waits for the move to end
//   attack     the selected stack attacks the cell and waits for the battle
//   capture K  the side's choice after it takes a city: 0 occupy, 1 pillage, 2 sack, 3 raze
//   search     the selected stack's hero searches the ruin the stack stands on
#pragma once
#include <cstdint>
#include <vector>

#include "rules/message_table.h"
#include "tools/sim/sim_script.h"

namespace dv3sim {

// The kinds followed by the war's commands.
std::vector<CommandKind> withWarCommands(std::vector<CommandKind> kinds);

// On every machine, after a message was applied: a city won in battle and each capture choice
// made of it print the city's owner and level and the winner's gold ("side S took city C: owner
// O level L gold G", and "pillaged", "sacked" or "razed" in place of "took"); a ruin search prints
// its result ("hero army A searched ruin R: won, prize P amount N", or "slain"); the gift that
// ends a Sage's visit prints "side S took the Sage's gift: gem N" ("ruin R", "region X,Y WxH"); a
// quest done prints "side S finished its quest".
void reportWarMessage(const MsgIn& in);

// Battle seeds as this machine hosts them: each side's battles draw from a series of their own,
// started from the run's seed, so a scripted game is fought the same way every time, whatever
// order the sides' attacks reach the host in.
void useScriptedBattleSeeds(uint32_t seed);

} // namespace dv3sim
