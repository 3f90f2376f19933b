#pragma once
// The scenario data check's answers: each machine's checksum over the current scenario's data files,
// and the verdict once every player has answered.

#include <cstdint>

inline constexpr int kCheckPlayers = 8;

enum : int16_t { kCheckWaiting = 0, kCheckVerified = 1, kCheckIncompatible = 2 };

struct ScenarioCheckAnswers {
    uint8_t abReported[kCheckPlayers] = {};
    uint8_t abFound[kCheckPlayers] = {};
    uint32_t adwSum[kCheckPlayers] = {};
    int16_t nState = kCheckWaiting;
};
extern ScenarioCheckAnswers gScenarioCheck;

// CRC-32 over every data file of the current scenario folder, each once: its name, then its length
// and bytes, or a mark that it is missing. Any changed, moved or missing byte changes it.
uint32_t checksumScenarioFiles();
// Whether the current scenario folder holds "SCENARIO.DAT".
bool scenarioFilesFound();

void scenarioCheckClear();
// One player's answer; a player outside the game's players is ignored. Once all `players` have
// answered, the state is verified when every one found the files with player 0's checksum.
void scenarioCheckRecord(int16_t player, int16_t found, uint32_t checksum, int16_t players);
