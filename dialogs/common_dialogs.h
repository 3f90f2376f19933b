#pragma once
// The small dialogs the whole game shares: the message box (window 3), the question box (96), the
// text popup (107) and the context help popup (1). The text input, the list pick and the progress
// window have headers of their own.
//
// Where no window can open (no main screen, as in the headless driver), the message box
// returns at once and the question box gives the answer set with confirmBoxSetAnswer.

#include <cstdint>

#include "dialogs/text_input.h" // the text input is one of the shared dialogs too

class xcEvent;

inline constexpr int32_t kMessageBoxWindow = 3;
inline constexpr int32_t kConfirmBoxWindow = 96;
inline constexpr int32_t kTextPopupWindow = 107;
inline constexpr int32_t kHelpPopupWindow = 1;

inline constexpr int16_t kConfirmYes = -2;
inline constexpr int16_t kConfirmNo = -3;

// Answer callback of the question box: 1 yes, 0 no.
using ConfirmCallback = void (*)(int16_t answer);

// Modal. With two texts the first is the title (label 1) and the second the text (label 2); with
// the second null the first is the text (label 4). Closes on its button, any key or a click
// outside the controls. Returns -1 after closing.
int16_t messageBoxOpen(const char* title, const char* text);

// Title and up to four lines (each may be null), Yes and No. Modal: returns kConfirmYes or
// kConfirmNo and then calls the callback (when given) with 1 for yes, and with 0 for no when
// answerOnNo is set. Not modal: returns 0 at once; the callback gets the answer when a button is
// pressed, on the same terms.
int16_t confirmBoxOpen(const char* title, const char* line1, const char* line2, const char* line3,
                       const char* line4, ConfirmCallback callback, int16_t answerOnNo, int16_t modal);

// A marked-up text under a title, at a screen point (x or y below 0: centred). Closes on a key or
// a click.
void textPopupOpen(const char* title, const char* markedUpText, int32_t x, int32_t y);
// A control's two help texts at a screen point (x or y below 0: centred).
void helpPopupOpen(const char* title, const char* text, int32_t x, int32_t y);

bool turnBannerEnabled(); // always true

// Where the question box cannot open: the answer it gives (kConfirmNo unless set).
void confirmBoxSetAnswer(int16_t answer);

// The windows' callbacks, for tests that drive them with events.
int16_t messageBoxOnEvent(const xcEvent& ev);
int16_t confirmBoxOnEvent(const xcEvent& ev);
int16_t textPopupOnEvent(const xcEvent& ev);
int16_t helpPopupOnEvent(const xcEvent& ev);
