// Stand-in until the scenario check is built: nothing is checked.
#include "net/scenario_check.h"

void scenarioCheckReset() {}
void scenarioCheckOpen() {}
void scenarioCheckPlayerLeft(int16_t) {}
void msgScenarioCheck(int16_t, int16_t, uint32_t) {}
void msgScenarioCheckAccept() {}
void msgScenarioCheckCancel() {}
