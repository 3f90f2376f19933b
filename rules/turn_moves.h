#pragma once
// Start-of-turn movement points and who is invisible.

#include <cstdint>

// Handler of MSG_REFRESH_MOVES: every army of the side on the map gets its maximum plus up to 2
// carried points (a ship's moves aboard), then the move bonuses of items, spells and abilities;
// never above 99.
void msgRefreshMoves(int16_t side);
// Posts MSG_REFRESH_MOVES for the side.
void refreshSideMoves(int16_t side);
// Every army's invisible flag from items, spells, abilities and army types.
void updateInvisibility();
