#pragma once
// What every game window does besides its own controls: the screenshot key, the turn time-out
// check on timer ticks, the help popup on a right press on a control, the pointer shapes and the
// drop shadow and redraw on notify.

#include <cstdint>

class xcEvent;

inline constexpr int32_t kCursorPointer = 1;
inline constexpr int32_t kCursorOverButton = 3;
inline constexpr int32_t kScreenshotKey = 19;

// Key 19 saves a screenshot, a timer tick runs the turn time-out check, a right press on a control
// opens its help popup. True when the event was one of these.
bool dialogStandardEvent(const xcEvent& ev);
// The screenshot key alone; true when taken.
bool dialogScreenshotKey(const xcEvent& ev);
// A right press on a control opens its help popup at the pointer; true when taken.
bool dialogHelpOnRightPress(const xcEvent& ev);
// Cursor 3 over an enabled button, else 1; the countdown cursor first when `countdown` is set.
void dialogStandardHover(int32_t x, int32_t y, bool countdown = true);
// The same as a hover callback, without the countdown cursor (windows of no turn's time).
void dialogButtonHover(int32_t x, int32_t y, int32_t modifiers);
// State 2 draws the drop shadow, state 6 refreshes and redraws.
void dialogStandardNotify(int32_t code);
void setCursorType(int32_t type);
// Dialogs open over a main screen only: without one (the headless driver, or before the main menu)
// nobody could answer them, and the openers answer at once.
bool canOpenDialog();
