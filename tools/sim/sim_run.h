// The headless driver as a whole: the command line, the game folder, the session and the game.
#pragma once

namespace dv3sim {

// The driver's exit code: 0 the run completed, 1 the game could not start or the network game
// failed, 2 a bad command line.
int runSim(int argc, char** argv);

} // namespace dv3sim
