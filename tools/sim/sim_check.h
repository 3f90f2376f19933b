// The driver's end of a network run under the game's state check (net/state_check.h): every
// machine sends the digest of each round it finishes to every other one and compares theirs with
// its own. At the end a machine waits until every other member has reported the rounds it
// finished itself, so no machine leaves the game before the others have seen its last round end,
// and then says which machines were out of step, from which round.
#pragma once
#include <string>

namespace dv3sim {

// The session's name a driver's host gives its game.
inline constexpr const char* kSimSessionName = "dv3-sim";

// `complete`: the run played all its rounds (not a departure midway), so the others' reports are
// waited for, at most `seconds`, while `pump` keeps the session going. False with `error` when a
// machine was out of step with this one, or did not report in time; `note` names the machines
// that ran no check.
bool settleStateCheck(bool complete, int seconds, void (*pump)(), std::string& error, std::string& note);

} // namespace dv3sim
