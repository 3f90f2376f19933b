#pragma once
// A battle fought fighter against fighter in battle order, one round at a time, on the shared dice;
// the same function fights real battles (every machine seeded alike) and the computer player's
// trials. A real battle is then applied: the dead leave play, a won city changes hands, history and
// the event log record it. The rounds go to a log that the combat view replays.

#include <cstddef>
#include <cstdint>

#include "rules/battle_setup.h"

inline constexpr int kBattleEvents = 1024;
// A battle whose fighters hit in every round (a die no larger than their strength) would never
// end: after this many rounds the defender holds and the fighters still standing live on.
inline constexpr int kMaxBattleRounds = 10000;

enum BattleEvent : uint8_t {
    BATTLE_ATTACKER_HITS = 0,
    BATTLE_DEFENDER_HITS = 1,
    BATTLE_ATTACKER_ENTERS = 2,
    BATTLE_DEFENDER_ENTERS = 3,
    BATTLE_ATTACKER_DIES = 4,
    BATTLE_DEFENDER_DIES = 5,
    BATTLE_ATTACKER_WINS = 6,
    BATTLE_DEFENDER_WINS = 7,
    BATTLE_ATTACKER_MISSILE_KILLS = 8,
    BATTLE_DEFENDER_MISSILE_KILLS = 9,
    BATTLE_ATTACKER_ASSASSINATES = 10,
    BATTLE_DEFENDER_ASSASSINATES = 11,
};

#pragma pack(push, 1)
struct BattleLogRec {
    uint16_t nResult; // 1 the attacker won, 0 it lost
    int16_t nCity;
    int16_t nGoldTaken; // from a playing side's city
    uint8_t byEvent[kBattleEvents];
    uint16_t nPoisoned; // defenders poisoned
    uint16_t nDiseased;
};
#pragma pack(pop)
static_assert(sizeof(BattleLogRec) == 1034);
static_assert(offsetof(BattleLogRec, byEvent) == 6);
static_assert(offsetof(BattleLogRec, nPoisoned) == 1030);

extern BattleLogRec gBattleLog[8];

// The combat die: OptionsRec.byCombat bits 3-7 sides, at least 1.
int16_t combatDieSides();

// Fights the battle into the log; true when the attacker won. quiet: a trial that changes nothing
// outside the battle and the log. The log's events end with 6 or 7, also when cut at 1,024.
bool simulateBattle(BattleRec& battle, BattleLogRec& log, bool quiet);
// The start of every battle: each side's poison and disease against the other's fighters.
void applyPoisonAndDisease(BattleRec& battle, bool quiet, uint16_t* poisoned, uint16_t* diseased);
// Wins (0-10) of the side's selected stack in 10 trials against (x, y), on scratch records: the
// game state is left as it was (the dice roll on, unseeded).
int16_t estimateWinChance(int16_t side, int16_t x, int16_t y);
// A real battle, on every machine.
void applyBattleResult(BattleRec& battle, BattleLogRec& log);
