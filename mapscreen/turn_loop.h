#pragma once
// The turn loop of the main screen and End Turn.

#include <cstdint>

inline constexpr int kTurnPlayers = 8; // the turn-sync tables' players

// Per network player: ended the current turn. Cleared when the main screen opens and when all ended.
extern uint8_t gPlayerEndedTurn[kTurnPlayers];
// The main screen's next idle tick runs the turn loop.
extern uint8_t gTurnLoopPending;

// What the loop asks of parts built elsewhere; a null entry does nothing.
struct TurnLoopServices {
    void (*clearAttackReports)(int16_t side) = nullptr;
    // An e-mail side's turn: the file name for the side and turn, written into `name`, and the
    // hand-over window; null: the game's own.
    void (*makePbemFileName)(int16_t side, int16_t turn, char* name, int size) = nullptr;
    void (*pbemSendOpen)(int16_t side, const char* name) = nullptr;
    // No person side is left and a key was pressed: the take-control window opened.
    bool (*offerTakeControlOnKey)() = nullptr;
    // The computer side's turn; null plays it in step with the network (syncComputerTurn).
    void (*playComputerTurn)() = nullptr;
    // The host may end the round once everybody ended; null: at once. A driver that holds it
    // re-checks with msgEndTurn(-1).
    bool (*mayEndRound)() = nullptr;
};
extern TurnLoopServices gTurnLoopServices;

// 0 when the loop stopped for good, 1 when a turn was handed to a person, a file or the network.
int32_t runTurnLoop();
int32_t endTurn(int16_t bTimedOut);
// Deselects the current side's stack and runs the loop.
int32_t finishEndTurn();
// Second step of the end-turn message handler; player is the sender (-1 re-checks).
void msgEndTurn(int16_t player);
void dropPlayerFromEndTurn(int16_t player);
void msgAllEndedTurn(); // after the message's dice seed has been installed

// Every player of the network game who still has a live side played by a person has ended his
// turn (as marked in `ended`); `but` (or -1) is left out.
bool everyPlayerEnded(const uint8_t (&ended)[kTurnPlayers], int16_t but = -1);
