#pragma once
// The two display options windows, twins: the event log's (window 118) chooses which events enter
// the panel, those of every side and those at every place; the map display's (window 117) chooses
// what the mini-map marks, the viewing side's cities, the other cities and the known ruins. Both
// keep their switches in the preferences and save them on closing. A log filter holds for events
// added later; lines already listed stay.

#include <cstdint>

class xcEvent;

inline constexpr int32_t kMapDisplayOptionsWindow = 117;
inline constexpr int32_t kEventLogOptionsWindow = 118;

// At the pointer when x and y are both >= 0, else centred.
void eventLogOptionsOpen(int32_t x, int32_t y);
int16_t eventLogOptionsOnEvent(const xcEvent& ev);
void mapDisplayOptionsOpen(int32_t x, int32_t y);
int16_t mapDisplayOptionsOnEvent(const xcEvent& ev);
