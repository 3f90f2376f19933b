#pragma once
// The scenario menu (window 88) and what it leads to: About Scenario (window 90), the scenario's
// introduction, and in a campaign the scenario's briefing and the campaign's introduction.

#include <cstdint>

inline constexpr int32_t kScenarioMenuWindow = 88;
inline constexpr int32_t kAboutScenarioWindow = 90;

// At the pointer's screen point; negative: the template's place.
void scenarioMenuOpen(int16_t x, int16_t y);
void aboutScenarioOpen();

bool hasIntroText(); // "INTRO.TXT" exists in the scenario folder
// The introduction in the paged viewer; closed, it resumes the turn start at stage 5 when asked.
// False when no window could open (nothing will resume it then).
bool showIntroduction(bool continueTurnStart);
// What closing the introduction calls to resume the turn start (startTurn).
extern void (*gIntroductionResume)(int16_t stage);

// From CAMPAIGN.DAT: the current scenario's briefing and the campaign's introduction, in the
// illustrated viewer; nothing when the file does not read or names no briefing.
void campaignBriefingOpen();
void campaignIntroductionOpen();
