#pragma once
// Stacks on a cell: the leader, the group ids that bind armies into stacks, and disbanding the
// selected stack at the player's request.

#include <cstdint>

#include "world/selection.h"

extern uint16_t gFoundArmies[kStackMembers]; // filled by stackLeaderAt

// Fills gFoundArmies with the armies of the cell (at most 8) and writes how many stand there;
// returns the one of highest rank by the first army's side (the first found on a tie), 0 when
// the cell is empty.
uint16_t stackLeaderAt(int16_t x, int16_t y, int16_t* count);

// The smallest group id 2-254 no army of the current side on the map carries; 0 when all are taken.
uint8_t findFreeGroupId();

// Frees every group id 2-254 that only one army of the side on the map carries.
void msgClearSingleGroups(int16_t side);

// Asks the player whether to disband the current side's selected stack.
void askDisbandStack();
// The answer: yes deselects the stack and asks the host to disband each member.
void disbandSelectedStack(bool yes);
