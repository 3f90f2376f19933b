#pragma once
// The selected-stack panel and its stack commands (Move All among them).

#include <cstdint>

void stopMoveAll(int16_t value); // 0: stop a running Move All; also when a player left
void moveAllStacks();
// Joins the selected stack's armies into one group (groupOnly) or splits them (ungroup).
void groupStackArmies(int16_t groupOnly, int16_t ungroup);
void vectorSelectedStack();
