/*
 * Turns one script number into a proposal or a declaration of war between two sides. The tens
 * choose the other side and the last digit the action, so 21 offers peace to side 2 and 23
 * declares war on it.
 */
#include "tools/sim/diplomacy_commands.h"

#include "engine/debug_log.h"
#include "rules/diplomacy.h"
#include "rules/message_senders.h"
#include "world/game_state.h"

namespace dv3sim {

namespace {

constexpr long kDeclareWar = 3;

CommandResult diplomacy(int16_t side, long argument) {
    const long other = argument / 10, what = argument % 10;
    // Negative numbers need their own test: division rounds towards zero, so -5 would otherwise
    // pass as side 0.
    if (argument < 0 || other >= kPlayingSides || other == side || what > kDeclareWar) {
        xDebugLog(0, "dv3-sim: diplomacy %ld for side %d: no such side or proposal\n", argument, side);
        return CommandResult::Done;
    }
    const auto to = static_cast<int16_t>(other);
    if (what == kDeclareWar) {
        declareWar(side, to);
        xDebugLog(0, "dv3-sim: side %d declared war on side %d\n", side, to);
    } else {
        postDiplomacyProposal(side, to, static_cast<int16_t>(what));
        xDebugLog(0, "dv3-sim: side %d proposed state %ld to side %d\n", side, what, to);
    }
    return CommandResult::Done;
}

} // namespace

std::vector<CommandKind> withDiplomacyCommands(std::vector<CommandKind> kinds) {
    kinds.push_back({"diplomacy", true, diplomacy});
    return kinds;
}

} // namespace dv3sim
