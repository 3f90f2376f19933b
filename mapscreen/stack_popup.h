#pragma once
// The stack popup (window 37): the owner of a square's stack, its standing towards the current side
// or its group move, and its armies; it may select the stack. Opened by stackPopupOpen
// (mapscreen/map_action_targets.h), which falls back on the map information popup.

#include <cstdint>
#include <string>

inline constexpr int32_t kStackPopupWindow = 37;

// Window 37 may open for square (x, y): a stack stands there, and a foreign one may be inspected
// by the options (in a city only with the second option).
bool stackPopupShowsStack(int16_t x, int16_t y);
// Label 17 for the stack on (x, y) and its colour: the owner's standing or the group move.
std::string stackPopupStatusLine(int16_t x, int16_t y, int16_t* colour);
void runStackPopupCommand(int32_t button);
