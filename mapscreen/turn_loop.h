#pragma once
// The turn loop of the main screen and End Turn.

#include <cstdint>

// 0 when the loop stopped for good, 1 when a turn was handed to a person, a file or the network.
int32_t runTurnLoop();
int32_t endTurn(int16_t bTimedOut);
// Second step of the end-turn message handler; player is the sender (-1 re-checks).
void msgEndTurn(int16_t player);
void dropPlayerFromEndTurn(int16_t player);
void msgAllEndedTurn(); // after the message's dice seed has been installed

inline constexpr int kTurnPlayers = 8;         // the turn-sync tables' players
extern uint8_t gPlayerEndedTurn[kTurnPlayers]; // by player index: ended the current turn
