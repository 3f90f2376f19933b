#pragma once
// Network turn synchronisation: the turn-start wait, the computer-turn barriers and the side
// assignment of a loaded network game. Every wait pumps until a message handler clears its flag, or
// gives up as the waits for other machines do (rules/peer_waits.h).

#include <cstdint>

// The per-player tables hold this many players; a session never has more.
inline constexpr int kTurnSyncPlayers = 8;

// Side claim states of a loaded network game.
enum : uint8_t {
    kClaimFree = 0,
    kClaimOwn = 1,   // claimed by this machine
    kClaimOther = 2, // claimed by another player
    kClaimComputer = 3,
    kClaimOut = 4, // not in the game
};

struct TurnSyncState {
    uint8_t abTurnReady[kTurnSyncPlayers];
    int16_t nTurnWaitFrame;
    uint8_t abAiBegin[kTurnSyncPlayers];
    uint8_t abAiEnd[kTurnSyncPlayers];
    uint8_t bAiBeginWait = 1;
    uint8_t bAiEndWait = 1;
    uint8_t bAiTurnWait = 1;
    uint8_t bAiTurnDone = 0; // the host's end of the current computer turn has come
    uint8_t bAiWaitDispatch = 0;
    bool bTurnWaitOpen = false;   // window 12 is up
    bool bSideAssignOpen = false; // window 102 is up
    uint8_t abClaimState[kTurnSyncPlayers];
    uint8_t abClaimPlayer[kTurnSyncPlayers];
};
extern TurnSyncState gTurnSync;

// One step of the waits; the window program's pump unless a driver installs its own.
using TurnSyncPumpFn = void (*)(bool dispatchEvents);
void setTurnSyncPump(TurnSyncPumpFn pump); // null: the engine's pump
// Whether every other machine has taken in a departure (renumbered its players): a new host who
// plays on a computer turn waits for it first. Null: at once.
using TakeoverReadyFn = bool (*)();
void setTakeoverReady(TakeoverReadyFn ready);

void turnWaitOpen();
void sideAssignOpen();
void turnWaitPlayerLeft(int16_t player);
void computerTurnPlayerLeft(int16_t player);
void sideAssignPlayerLeft(int16_t player);
// Plays the current computer side's turn in step with the other machines (alone: at once).
void syncComputerTurn();

void msgReadyForTurn(int16_t player); // -1 only re-checks
void msgAllReadyForTurn();
void msgAiTurnsDone();
void msgAiTurnsBegin(int16_t player); // -1 only re-checks
void msgAiTurnsEnd(int16_t player);   // -1 only re-checks
// A claim (the host's handler; the sender is the claiming player).
void msgClaimSide(int16_t player, int16_t side, int16_t state);
void msgSideClaimState(int16_t player, int16_t side, int16_t state); // 0 free, 1 the player's, else computer
void msgSideAssignment(const uint8_t states[8], const uint8_t players[8]);
void msgSideAssignmentCancel();
// Sets the shown computer-turn progress, or adds to it capped at the maximum; kept within 0-99.
void msgAiProgress(int16_t value, int16_t relative, int16_t maximum);

// The state a click on side button s asks for, or -1 when the click asks nothing.
int16_t nextClaimState(int16_t side);
// The host may start the assigned game: at least as many sides claimed as there are players.
bool sideAssignCanStart();
