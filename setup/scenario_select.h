#pragma once
// The scenario selection (dialog 2): worlds on the left, the scenarios of the selected world that
// take the session's players on the right, and the selected scenario's summary.

#include <cstdint>

#include "setup/scenario_list.h"

inline constexpr int32_t kScenarioSelectDialog = 2;

extern char gSelectedScenario[16];    // folder of the scenario whose summary is shown
extern uint8_t gScenarioRandomSource; // the random scenarios row is selected

void scenarioSelectOpen();
void scenarioSelectFill(bool first);
// The summary panel's text at a window point; nothing without a summary.
void drawScenarioSummary(const ScenarioSummaryRec* summary, int32_t x, int32_t y);
