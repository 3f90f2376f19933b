#pragma once
// The army and hero information popups (windows 33 and 34): a member of the selected stack's army
// bar next to the pointer, with its numbers and six stack commands as icons.

#include <cstdint>

inline constexpr int32_t kArmyInfoWindow = 33;
inline constexpr int32_t kHeroInfoWindow = 34;
inline constexpr int32_t kArmyInfoList = 133;
inline constexpr int32_t kHeroInfoList = 134;
inline constexpr int kArmyCommands = 6; // add, take out, make lead, deselect, group all, split all

// The six commands for a bar slot of the current side; none without a leader.
void getArmyCommandFlags(int16_t slot, bool out[kArmyCommands]);
// The hero's entries the popup lists: short forms, a spell in its long form.
bool heroInfoListsAbility(int16_t code);
// The level a hero record shows and indexes its class's tables with: 0-9.
uint8_t shownHeroLevel(uint8_t level);

void armyInfoOpen(int16_t x, int16_t y, int16_t slot); // a hero's slot opens heroInfoOpen
void heroInfoOpen(int16_t x, int16_t y, int16_t slot);
