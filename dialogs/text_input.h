#pragma once
// The text input (window 4): up to three prompt lines over an edit field, OK and Cancel; modal.

#include <cstdint>

class xcEvent;

inline constexpr int32_t kTextInputWindow = 4;
inline constexpr int32_t kTextInputMax = 64; // characters the edit field takes at most

// The typed text (in a buffer the next call overwrites), or null on Cancel or when the window
// cannot open. maxLength above 64 is 64; 0 or less keeps the template's own limit. The returned
// text is raw: a caller that turns it into a file name passes it through the file-name cleaner.
const char* textInputOpen(const char* prompt1, const char* prompt2, const char* prompt3, const char* initial,
                          int32_t maxLength);

int16_t textInputOnEvent(const xcEvent& ev);
// The buffer the text is copied into on OK: 67 characters at most, whatever the template allows.
const char* textInputBuffer();
