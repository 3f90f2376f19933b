#pragma once
// The event log's options (window 118): which events enter the panel, those of every side and
// those at every place. A change holds for events added later; lines already listed stay.

#include <cstdint>

class xcEvent;

inline constexpr int32_t kEventLogOptionsWindow = 118;

// At the pointer when x and y are both >= 0, else centred.
void eventLogOptionsOpen(int32_t x, int32_t y);
int16_t eventLogOptionsOnEvent(const xcEvent& ev);
