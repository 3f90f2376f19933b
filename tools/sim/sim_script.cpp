/*
 * Reads a side's scripted commands from a text file and runs them when that side's turn comes.
 * load checks each line against the command table and stores it; run later walks the stored list
 * in file order and calls the matching function. The table starts with the few commands defined
 * here and is extended by the economy, war, hero, diplomacy and baseline modules.
 */
#include "tools/sim/sim_script.h"
#include "tools/sim/baseline_commands.h"

#include <fstream>
#include <sstream>

#include "engine/state_guard.h"
#include "platform/clock.h"
#include "rules/message_senders.h"
#include "tools/sim/diplomacy_commands.h"
#include "tools/sim/economy_commands.h"
#include "tools/sim/hero_commands.h"
#include "tools/sim/war_commands.h"
#include "world/economy.h"
#include "world/game_state.h"

namespace dv3sim {

namespace {

CommandResult endTurnNow(int16_t, long) {
    return CommandResult::EndTurn;
}

CommandResult addGold(int16_t side, long amount) {
    postAddGold(side, static_cast<int16_t>(amount));
    return CommandResult::Done;
}

CommandResult quitGame(int16_t, long) {
    return CommandResult::Leave;
}

// The host deals each round's dice seed from its calendar: a fixed one makes a run repeatable.
CommandResult fixCalendar(int16_t, long seconds) {
    platform::setFixedCalendarTime(static_cast<std::time_t>(seconds));
    return CommandResult::Done;
}

// Changes this machine's game without a message: the machines fall out of step on purpose.
CommandResult canary(int16_t side, long amount) {
    const xcSharedStateWriter outOfStep("the canary"); // the hash check, not the guard, is to see it
    g.Side[side].nGold += static_cast<int32_t>(amount);
    return CommandResult::Done;
}

// A null result marks an unknown name, which load reports as a bad line.
const CommandKind* findKind(const std::string& name) {
    for (const CommandKind& k : scriptCommandKinds())
        if (name == k.szName) return &k;
    return nullptr;
}

} // namespace

const std::vector<CommandKind>& scriptCommandKinds() {
    // Built on the first call and kept for the whole run, so the pointers findKind returns into it
    // stay valid.
    static const std::vector<CommandKind> kinds =
        withBaselineCommands(withDiplomacyCommands(withHeroCommands(withWarCommands(withEconomyCommands({
            {"end", false, endTurnNow},
            {"gold", true, addGold},
            {"quit", false, quitGame},
            {"canary", true, canary},
            {"calendar", true, fixCalendar},
        })))));
    return kinds;
}

bool SimScript::load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the script " + path;
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string turn, name;
        ScriptCommand c{};
        if (!(words >> turn)) continue;
        const CommandKind* kind = nullptr;
        // The tests run left to right and findKind comes last, so kind is non-null whenever ok is
        // true and can be used below.
        bool ok = (words >> c.side >> name) && c.side >= 0 && c.side < kPlayingSides &&
                  (kind = findKind(name)) != nullptr;
        if (ok && kind->bArgument) ok = static_cast<bool>(words >> c.argument);
        std::string rest;
        // A leftover word makes the line bad: "* 2 gold 100" is stored as turn -1, side 2,
        // argument 100, while "3 2 end now" is refused.
        if (ok && !(words >> rest)) {
            if (turn == "*")
                c.turn = -1;
            else
                ok = (std::istringstream(turn) >> c.turn) && c.turn >= 1;
        } else {
            ok = false;
        }
        if (!ok) {
            error = path;
            error.append(":").append(std::to_string(number)).append(": not a command: ").append(line);
            return false;
        }
        c.name = name;
        commands_.push_back(c);
    }
    return true;
}

CommandResult SimScript::run(int turn, int16_t side) const {
    for (const ScriptCommand& c : commands_) {
        if (c.side != side || (c.turn != -1 && c.turn != turn)) continue;
        // The lookup cannot fail here, because load stores only names it found in the same table.
        // The first result other than Done stops the walk, so with "1 0 end" followed by "1 0 gold
        // 70" the gold is not added.
        const CommandResult r = findKind(c.name)->pfnRun(side, c.argument);
        if (r != CommandResult::Done) return r;
    }
    return CommandResult::EndTurn;
}

} // namespace dv3sim
