#pragma once
// The selected-stack panel and its stack commands (Move All among them).

#include <cstdint>

extern uint32_t gStopMoveAll; // set to stop a running Move All

// Slot n (a row of gArmyBar) into or out of the selected group.
void toggleStackSlot(int16_t n);
// The army of slot n leads a selection of its own.
void selectStackSlot(int16_t n);
// Joins the selected stack's armies into one group (groupOnly) or splits them (ungroup).
void groupStackArmies(int16_t groupOnly, int16_t ungroup);
// Moves the selected stack, then every other army of the side with a destination and moves left.
void moveAllStacks();
void stopMoveAll(int16_t value); // 0: stop a running Move All; also when a player left
void vectorSelectedStack();
void hideStackSlots();
