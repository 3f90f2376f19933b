#pragma once
// What the session's own happenings do to the game: this machine turned away by the host (-7), and
// a player leaving (-4), whose sides go to the computer and behind whom every player number moves
// down. The session lost (-6) and this machine becoming host (-5) change nothing here: a new host
// takes over through the -4 of the one who left.

#include <cstdint>

// More than one player in the session.
extern uint8_t gNetworkGame;

// kind -7 or -4 (with the slot of the player who left); any other kind does nothing.
void msgSessionEvent(int16_t kind, int16_t player);
