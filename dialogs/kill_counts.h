#pragma once
// The kill counters of g.nKillCount: six per side and other side.

#include <cstdint>

void clearKillCounts();
// Kinds: 0 an army, 1 a hero, 2 an ally, 3 an army aboard a ship, 4 a battle won, 5 a battle lost;
// others are ignored.
void addKillCount(int16_t kind, int16_t side, int16_t other, int16_t amount);
