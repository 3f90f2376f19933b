#pragma once
// The progress window (window 47) shown while a game loads: a title, a line of text, the percent
// and a bar drawn from bitmap 109 (the empty bar in its upper 80 rows, the full bar below). The
// player cannot close it; where no window can open it shows nothing.

#include <cstdint>

class xcEvent;

inline constexpr int32_t kProgressWindow = 47;
inline constexpr int32_t kProgressBitmap = 109;
inline constexpr int32_t kProgressBarWidth = 300;
inline constexpr int32_t kProgressBarHeight = 80;

void progressOpen(const char* title);
void progressBegin(const char* title);               // the same
void progressSet(const char* text, int16_t percent); // text may be null; a negative percent is ignored
void progressAdvance(int16_t amount);
void progressEnd();

int16_t progressPercent();
// Pixels of the bar that show full for a percent: 0 to 300.
int32_t progressFilledWidth(int32_t percent);
int16_t progressOnEvent(const xcEvent& ev);
