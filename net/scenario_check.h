#pragma once
// The scenario data check of a network game.

#include <cstdint>

void scenarioCheckReset(); // the main menu opens: no check under way
void scenarioCheckOpen();
void scenarioCheckPlayerLeft(int16_t player);
void msgScenarioCheck(int16_t player, int16_t found, uint32_t checksum);
void msgScenarioCheckAccept();
void msgScenarioCheckCancel();
