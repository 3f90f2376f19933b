/*
 * Turns the findings of gStateCheck into the result of a run. settleStateCheck first waits for the
 * others' reports while it keeps the session pumped, then sorts the findings into two texts:
 * differences and missing rounds go to the error and fail the run, unchecked machines go to the
 * note only.
 */
#include "tools/sim/sim_check.h"

#include <chrono>
#include <thread>

#include "engine/net_session.h"
#include "net/state_check.h"
#include "platform/net_transport.h"

namespace dv3sim {

namespace {

std::string machineOf(const StateCheck::Difference& d) {
    return "the machine of player " + std::to_string(d.player);
}

} // namespace

bool settleStateCheck(bool complete, int seconds, void (*pump)(), std::string& error, std::string& note) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    auto open = [] { return gNetTransport && gNetTransport->state() != platform::NetState::Lost; };
    // The wait ends at the first of all reports in, the connection lost or the deadline; the
    // findings so far are read in each case.
    while (complete && open() && !gStateCheck.allReported() && std::chrono::steady_clock::now() < deadline) {
        if (pump) pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    error.clear();
    note.clear();
    auto add = [](std::string& to, const std::string& line) { to += (to.empty() ? "" : "; ") + line; };
    for (const StateCheck::Difference& d : gStateCheck.differences())
        add(error, machineOf(d) + " is out of step with this one from round " + std::to_string(d.round) +
                       (d.gone ? " (that player has left since)" : ""));
    // After a departure midway nothing was waited for, so a missing report is no failure then.
    if (complete)
        for (const StateCheck::Difference& d : gStateCheck.missing())
            add(error, machineOf(d) + " did not report round " + std::to_string(d.round) + " in time");
    for (const StateCheck::Difference& d : gStateCheck.unchecked())
        add(note, machineOf(d) + " sent no round's digest: it is not checked");
    return error.empty();
}

} // namespace dv3sim
