#pragma once
// After a side went bankrupt, each of its non-hero armies that costs upkeep deserts with a chance
// of 20 in 100 at its next turn start.

#include <cstdint>

extern int16_t gDesertedCount; // armies that deserted at the last desertion step

// True once after the side went bankrupt (the flag is cleared).
bool checkBankrupt(int16_t side);
// One roll per qualifying army, in index order; a deserter is removed through the host.
void desertArmies(int16_t side);
// The notice; its close resumes the turn start at stage 200.
void desertionOpen();
// The notice's count line: text 95 variant 1 for exactly one army, else variant 0 with the count.
uint16_t desertionTextVariant(int16_t deserted);
