// SIGINT and SIGTERM as a request to end the program: the handler only notes which signal came
// (async-signal-safe); the program's loop takes it and ends as a quit does, without asking.
#pragma once

namespace platform {

// Installs the handlers of SIGINT and SIGTERM and keeps SDL from installing its own (which would
// turn the signals into a window close, and that asks first).
void installTermSignals();
// The signal that came since the last call (SIGINT or SIGTERM), 0 when none; clears it.
int takeTermSignal();
// The exit status of a program ended by the signal: 128 + the signal, as a shell reports it.
inline int termSignalExitCode(int signal) {
    return 128 + signal;
}

} // namespace platform
