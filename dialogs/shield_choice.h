#pragma once
// The shield choice (window 5) of the set-up page: a side's three shield layers, each picked from
// its row of choices with a slider through the rest, and a preview of the shield they make. OK
// sends the names with MSG_SIDE_SHIELDS.

#include <cstdint>

inline constexpr int32_t kShieldChoiceWindow = 5;
inline constexpr int32_t kShieldChoiceList = 605; // its id on the dialog stack

void shieldChoiceOpen(int16_t side);
