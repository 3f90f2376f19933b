#pragma once
// An attack: the side asks with MSG_ATTACK; the host reserves the target and turns the request into
// an attack step of its next movement tick, drawing the battle's dice seed itself; every machine
// fights the same battle from that seed and applies it; the end of the presentation (or the capture
// choice) posts MSG_ATTACK_RESULT, which frees the target and ends the attacker's wait.

#include <cstddef>
#include <cstdint>

struct MoveStepRec;
struct BattleRec;
struct BattleLogRec;

#pragma pack(push, 1)
struct PendingAttackRec {
    int16_t nX; // -1 -1: an attack on nothing
    int16_t nY;
    int16_t nCity;  // -1 none
    uint16_t nCost; // movement points the attack costs
};
#pragma pack(pop)
static_assert(sizeof(PendingAttackRec) == 8);

extern PendingAttackRec gPendingAttack[8];
extern uint32_t gAttackSeed[8];
extern uint8_t gAttackPending[8]; // host: an attack step waits for the next tick
extern uint8_t bBattleUnderWay;

// Attacks (x, y) with the side's selected stack and waits: 1 won, 0 lost, -1 refused (the cell is
// reserved or the stack has no movement points) or no battle (the wait also gives up as
// rules/peer_waits.h says).
int16_t executeAttack(int16_t side, int16_t x, int16_t y);
// A player left: a pending attack wait ends without a winner.
void abortAttackWait(int16_t flag);
// The host frees what it held for the side's attack (its machine left before the battle's end).
void releaseAttackTarget(int16_t side);

// Handler of MSG_ATTACK on every machine; the host decides whether the attack has a target, and
// fights only from the side's stack where it stands, at a cell next to it.
void msgAttack(int16_t side, int16_t x, int16_t y);
void clearPendingAttacks();
// Host tick, for a side that is not moving: its attack step (kind 6, or 8 for an attack on
// nothing), at most one per request. The host draws the battle seed here.
bool takePendingAttackStep(int16_t side, MoveStepRec& step);
// The seed an attack step carries, on every machine before the battle.
void setAttackSeed(int16_t side, uint16_t seed);
// Applies an attack step on every machine: the battle is fought and its result applied.
void resolveAttack(int16_t side, int16_t x, int16_t y);
// Handler of MSG_ATTACK_RESULT: the host frees the target's cells (once per attack); the attacker's
// wait ends.
void msgAttackResult(int16_t side);
// The end of the presentation of the side's battle: the capture choice after a person took a city,
// else the attack result.
void combatViewFinish(int16_t side);

// The barriers of a shown battle in a network game during a computer side's turn.
void msgCombatViewReady(int16_t player);
void msgCombatViewDone(int16_t player);
// A player left the session (slots above move down): his barrier flags go and the barriers are
// checked again.
void combatViewPlayerLeft(int16_t player);
// Whether a barrier of a shown battle can be under way: a network game in a computer side's turn.
// Arrivals at any other time come from no battle and are refused.
bool combatViewBarriersApply();
// Both barriers waiting again with nobody arrived.
void resetCombatViewBarriers();
// One step of the barriers' waits: the engine's pump unless a driver installs its own (null: the
// engine's). A driver whose wait gives up lets the barriers go, so that the battle ends.
using CombatBarrierPumpFn = void (*)(bool dispatchEvents);
void setCombatBarrierPump(CombatBarrierPumpFn pump);
// Both barriers open with nobody arrived: a wait at either goes on at once.
void releaseCombatViewBarriers();
// Every player has reached the barrier (the ready one, or with `done` the one at the end).
bool combatViewBarrierPassed(bool done);

// Where the host takes the seed of the attacking side's battle from: by default unpredictable to
// every peer; tests and the headless driver install a fixed source.
using BattleSeedSource = uint16_t (*)(int16_t side);
void setBattleSeedSource(BattleSeedSource source);
