// The network session of the headless driver, made from the command line until the lobby's windows
// exist: the host waits for its players and installs the player table; a joiner joins and waits for
// the table.
#pragma once
#include <cstdio>
#include <string>

#include "tools/sim/sim_options.h"

namespace dv3sim {

// False with a message when the session cannot be opened or the players do not all arrive in time.
// The host prints "listening on PORT" to `out` as soon as it listens, and names the session `name`.
bool hostSession(const SimOptions& options, const std::string& name, FILE* out, std::string& error);
bool joinSession(const SimOptions& options, std::string& error);

} // namespace dv3sim
