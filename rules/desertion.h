#pragma once
// After a side went bankrupt, each of its non-hero armies that costs upkeep deserts with a chance
// of 20 in 100 at its next turn start (the mark is taken when that turn's production begins, so
// a side made bankrupt by the upkeep it pays then deserts at the turn start after).

#include <cstdint>

extern int16_t gDesertedCount; // armies that deserted at the last desertion step

// The side's production at its turn start, on every machine alike: the bankrupt mark is cleared
// and, when it was set, the side's armies are due to desert at this turn start.
void takeBankruptMark(int16_t side);
// True once after takeBankruptMark found the mark (where the side's turn starts).
bool checkBankrupt(int16_t side);
// One roll per qualifying army, in index order; a deserter is removed through the host.
void desertArmies(int16_t side);
// The notice; its close resumes the turn start at stage 200.
void desertionOpen();
// The notice's count line: text 95 variant 1 for exactly one army, else variant 0 with the count.
uint16_t desertionTextVariant(int16_t deserted);
