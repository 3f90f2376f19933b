#pragma once
// The kill counters of g.nKillCount: six per side and other side.

#include <cstdint>
#include <string>

inline constexpr int kKillSlots = 6;

void clearKillCounts();
// Kinds: 0 an army, 1 a hero, 2 an ally, 3 an army aboard a ship, 4 a battle won, 5 a battle lost;
// others are ignored.
void addKillCount(int16_t kind, int16_t side, int16_t other, int16_t amount);
// The counter of a slot (kinds 1 and 2 lie in each other's slot); 0 outside the table.
uint16_t killCount(int16_t side, int slot, int16_t other);
// A counter's line from its text group: against another side, or the side's own totals; a count of
// 1 takes the singular variant, any other (0 too) the plural.
std::string killCountText(uint16_t group, uint16_t count, bool own);
