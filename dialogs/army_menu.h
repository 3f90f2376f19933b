#pragma once
// The army menu (window 36): the selected stack's army bar and ten commands as icons, opened at the
// pointer by a right click on the stack.

#include <cstdint>

inline constexpr int32_t kArmyMenuWindow = 36;
inline constexpr int32_t kArmyMenuList = 136;
inline constexpr int kArmyMenuCommands = 10; // controls 9-16, 19 and 20

struct ArmyMenuCommand {
    int32_t nId, nIcon;
};
inline constexpr ArmyMenuCommand kArmyMenuCommand[kArmyMenuCommands] = {
    {9, 18}, {10, 19}, {11, 20}, {12, 21}, {13, 22}, {14, 23}, {15, 14}, {16, 15}, {19, 11}, {20, 24}};

// Enabled or not, in the order of kArmyMenuCommand, for the current side.
void armyMenuFlags(bool out[kArmyMenuCommands]);

void armyMenuOpen(int16_t x, int16_t y);
