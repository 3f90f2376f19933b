#pragma once
// Common boxes: the message box, the question box and the turn banner switch.

#include <cstdint>

inline constexpr int16_t kConfirmYes = -2;
inline constexpr int16_t kConfirmNo = -3;

// Answer callback of the question box: 1 yes, 0 no.
using ConfirmCallback = void (*)(int16_t answer);

// The modal message box (window 3): the title, and the text (may be null). Returns -1 after closing.
int16_t messageBoxOpen(const char* title, const char* text);

// The question box (template 96): title and up to four lines (each may be null), yes and no. Modal:
// returns kConfirmYes or kConfirmNo and calls the callback (when given) with 1 for yes, and with 0
// for no when answerOnNo is set. Not modal: returns 0 and the callback gets the answer later.
int16_t confirmBoxOpen(const char* title, const char* line1, const char* line2, const char* line3,
                       const char* line4, ConfirmCallback callback, int16_t answerOnNo, int16_t modal);

// The help popup (window 1) with a control's two help texts at a point (x or y below 0: centred).
void helpPopupOpen(const char* title, const char* text, int32_t x, int32_t y);

// The modal text input (window 4): up to three prompt lines and the initial text (each may be null),
// at most maxLength characters (64 at most). The typed text, or null on Cancel.
const char* textInputOpen(const char* line1, const char* line2, const char* line3, const char* initial,
                          int16_t maxLength);

bool turnBannerEnabled(); // always true

// Headless runs: the answer every question box gives (kConfirmNo unless set).
void confirmBoxSetAnswer(int16_t answer);
