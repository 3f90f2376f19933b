#pragma once
// Pick one from a list (window 82): rows "name (value)" with the values scaled, and an optional
// "Blank (0)" row. Not modal: the answer comes through the completion callback when OK or a double
// click closes the dialog; a click outside closes it without an answer. The records are copied, so
// the caller's array need not outlive the call.

#include <cstdint>

class xcEvent;

inline constexpr int32_t kListPickWindow = 82;
inline constexpr uint16_t kListPickBlank = 0xFFFF;

#pragma pack(push, 1)
struct ListPickRec {
    char szKey[9];
    char szName[33];
    int16_t nValue;
};
#pragma pack(pop)
static_assert(sizeof(ListPickRec) == 44);

// The chosen row (kListPickBlank for the blank row) and its key ("" for the blank row).
using ListPickDone = void (*)(uint16_t index, const char* key);

// A value as its row shows it: value x multiplier / divisor in 32 bits (a divisor of 0 counts as
// 1), at least 1, then times the factor when it reaches the threshold; clamped to the i16 range.
int32_t listPickScaled(int16_t value, int16_t multiplier, int16_t divisor, int16_t threshold, int16_t factor);

// `current` selects a row at first (below 0: the blank row when there is one; beyond the records:
// the last one); `key` is the key text the dialog starts with (9 bytes at most are read).
void listPickOpen(const ListPickRec* records, int16_t count, bool blankAllowed, int16_t multiplier,
                  int16_t divisor, int16_t threshold, int16_t factor, int16_t current, const char* key,
                  ListPickDone done);

int16_t listPickOnEvent(const xcEvent& ev);
