#pragma once
// The scenario data check of a network game (window 112): every machine sends its checksum over
// the chosen scenario's data files; once all have answered, the window shows each player's mark
// and the verdict, and the host accepts (every machine goes on to the set-up) or cancels.

#include <cstdint>

class xcEvent;

inline constexpr int32_t kScenarioCheckWindow = 112;
inline constexpr int32_t kScenarioCheckList = 117;
// The marks of an answer: the same data as player 0's, no scenario files, other data.
inline constexpr int32_t kCheckSamePicture = 28, kCheckMissingPicture = 29, kCheckDiffersPicture = 202;

void scenarioCheckReset(); // the main menu opens: no check under way
void scenarioCheckOpen();  // the scenario was chosen: open the window and send this machine's answer
void scenarioCheckPlayerLeft(int16_t player);
void msgScenarioCheck(int16_t player, int16_t found, uint32_t checksum);
void msgScenarioCheckAccept();
void msgScenarioCheckCancel();

int16_t scenarioCheckOnEvent(const xcEvent& ev);
// What the window says to this machine's player about the verdict; empty while waiting or
// verified.
const char* scenarioCheckVerdictLine();
