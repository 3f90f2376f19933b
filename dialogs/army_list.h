#pragma once
// Army lists (window 106): the army types a side can have, grouped under headers.

#include <cstdint>
#include <vector>

// Header rows; other rows hold an army-type slot of the side.
enum : int16_t { kArmyListStandard = -1, kArmyListSpecial = -2, kArmyListAllies = -3, kArmyListExtra = -4 };

// Standard, special (only when the side may hire them), ally groups, each by strength with equal
// strengths in slot order, then always the extra header and slot 15.
std::vector<int16_t> buildArmyListRows(int side);
