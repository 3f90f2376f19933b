// Stand-in until deployment is built: no army is placed.
#include "setup/deployment.h"

void msgDeployArmy(int16_t, int16_t, int16_t, int16_t) {}
void msgUndeployArmies(int16_t, int16_t, int16_t) {}
void msgDeployNextSide(int16_t) {}
