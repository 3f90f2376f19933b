#pragma once
// What the turn rules ask of a side: played by a person, live, this machine's own.

#include <cstdint>

#include "engine/net_session.h"
#include "world/game_state.h"

inline bool isPersonSide(int16_t side) {
    return side >= 0 && side < kPlayingSides && g.Side[side].nController == kControllerPerson;
}

inline bool isLiveSide(int16_t side) {
    return side >= 0 && side < kPlayingSides && g.Side[side].bInGame && g.Side[side].bAlive;
}

// A person's side played on this machine (network games).
inline bool isOwnSide(int16_t side) {
    return isPersonSide(side) && g.Side[side].nPlayer == gNet.nLocalPlayer;
}

// In the game, beaten, and played here by a person: this machine watches through it.
inline bool isBeatenOwnSide(int16_t side) {
    return isOwnSide(side) && g.Side[side].bInGame && !g.Side[side].bAlive;
}

inline bool isNetworkGame() {
    return gNet.nPlayers > 1;
}

// The player still plays a live side of his own.
inline bool playerHasLivePersonSide(int16_t player) {
    for (int16_t s = 0; s < kPlayingSides; ++s)
        if (isLiveSide(s) && isPersonSide(s) && g.Side[s].nPlayer == player) return true;
    return false;
}

inline int countLivePersonSides() {
    int n = 0;
    for (int16_t s = 0; s < kPlayingSides; ++s) n += isLiveSide(s) && isPersonSide(s);
    return n;
}

// Persons played the game and none of their sides is left in play (all beaten or resigned).
inline bool everyPersonBeaten() {
    bool played = false;
    for (int16_t s = 0; s < kPlayingSides; ++s) played |= g.Side[s].bInGame && isPersonSide(s);
    return played && countLivePersonSides() == 0;
}
