// Stand-in until the scenario check window exists: every machine answers with its checksum and the
// answers are recorded, but no window shows the verdict or lets the host accept it.
#include "net/scenario_check.h"

#include "engine/net_session.h"
#include "net/scenario_checksum.h"
#include "rules/message_senders.h"

void scenarioCheckReset() {
    scenarioCheckClear();
}

void scenarioCheckOpen() {
    const bool found = scenarioFilesFound();
    postScenarioCheck(found ? 1 : 0, found ? checksumScenarioFiles() : 0);
}

void scenarioCheckPlayerLeft(int16_t) {}

void msgScenarioCheck(int16_t player, int16_t found, uint32_t checksum) {
    scenarioCheckRecord(player, found, checksum, gNet.nPlayers);
}

void msgScenarioCheckAccept() {}
void msgScenarioCheckCancel() {}
