#pragma once
// The e-mail players window (74): when an e-mail game is set up, each person's side gets its
// player's name and e-mail address, and the game a name its turn files are named after.

#include <cstdint>

class xcEvent;

inline constexpr int32_t kPbemPlayersWindow = 74;

void pbemPlayersOpen();
int16_t pbemPlayersOnEvent(const xcEvent& ev);
// OK is allowed: the game has a name and every person's side a player and an address.
bool pbemPlayersComplete();
// What OK does before the game starts: the name cleaned to a plain file name, a game number.
void pbemPlayersConfirm();
