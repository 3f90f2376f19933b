// dv3-sim: the headless driver. Plays a game without a screen, alone or as one of several
// processes of a network game, and prints a state hash per finished turn.
#include "tools/sim/sim_run.h"

int main(int argc, char** argv) {
    return dv3sim::runSim(argc, argv);
}
