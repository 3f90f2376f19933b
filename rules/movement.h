#pragma once
// Moving a stack along its path. The side that moves only asks (MSG_MOVE_START) and waits; the host
// decides one step per moving side on every second tick of the engine timer and broadcasts the steps
// of all moving sides in one MSG_MOVE_STEPS; every machine applies them in side order 0-7.

#include <cstddef>
#include <cstdint>

#include "world/game_messages.h"

// Step kinds of MSG_MOVE_STEPS.
enum MoveStepKind : int16_t {
    STEP_WAIT = -2, // not sent: the side is asked again at the next tick
    STEP_NO_LEADER = -1,
    STEP_MOVE = 0,
    STEP_ARRIVED = 1,
    STEP_ENEMY = 2, // a stack at war stands on the next cell
    STEP_FOREIGN_CITY = 3,
    STEP_OWN_STACK_FULL = 4,
    STEP_NO_MOVES = 5,
    STEP_ATTACK = 6,     // a pending attack on a cell
    STEP_NOT_AT_WAR = 7, // the path ends on a stack the side is not at war with
    STEP_ATTACK_NOTHING = 8,
};

// executeMove's results.
inline constexpr uint16_t kMoveArrived = 1;
inline constexpr uint16_t kMoveEnemy = 2;
inline constexpr uint16_t kMoveBlocked = 5;
inline constexpr uint16_t kMoveNone = 0xFFFF;

#pragma pack(push, 1)
struct MoveStepRec {
    int16_t nKind;
    int8_t nSide;
    int8_t nSpent; // movement points the step costs
    uint16_t nX;
    uint16_t nY;
    // An attack step's battle seed, drawn by the host: the attacker cannot choose its dice.
    uint16_t wSeed;
};
#pragma pack(pop)
static_assert(sizeof(MoveStepRec) == kMoveStepSize);
static_assert(offsetof(MoveStepRec, nSpent) == 3);
static_assert(offsetof(MoveStepRec, nX) == 4);
static_assert(offsetof(MoveStepRec, wSeed) == 8);

extern uint8_t gSideMoving[8];

// Moves the side's selected stack towards its leader's destination and waits for the host's steps:
// 1 arrived or stopped, 2 in front of an enemy stack (getLastStepPosition), 5 blocked, 0xFFFF no
// stack or destination, or the wait was aborted or gave up (rules/peer_waits.h).
uint16_t executeMove(int16_t side);

void msgMoveStart(int16_t side);
void msgMoveStop(int16_t side, uint16_t result);
// Handler of MSG_MOVE_STEPS on every machine: the steps in order, then their animation.
void msgMoveSteps(int16_t count, const MoveStepRec* steps);
// A player left: a pending move wait ends with 0xFFFF.
void abortMoveWait(int16_t flag);

bool isSideMoving(int16_t side);
// The enemy cell of the side's last stop in front of an enemy.
void getLastStepPosition(int16_t side, int16_t* x, int16_t* y);

// Clears every moving flag; on the host also installs the movement tick (timer slot 0, 2 ticks) and
// clears the pending attacks.
void startMovementTimer();
// The host's tick: one step per moving side, or a pending attack of a side that is not moving.
void movementTick();
// The next step of the side's stack; its cell and the points it costs go to x, y and spent.
int16_t nextMoveStep(int16_t side, int16_t* x, int16_t* y, int16_t* spent);
// One step on this machine.
void applyMoveStep(const MoveStepRec& step);

// Game speed 0-3 (the host's preference): 1, 2, 4 or 8 animation frames per cell.
void setMoveSpeed(int16_t speed);
// The movement animation's pace on this machine: frames per cell and pixels per frame.
struct MovePace {
    int nFrames;
    int nPixelStep;
    bool operator==(const MovePace&) const = default;
};
MovePace movePace();
void setMovePace(const MovePace& pace);
