#pragma once
// One army of g.Army. Record 0 is never allocated; armies on one cell with one group number form
// a stack; a hero is an army of type slot 16 linked to a HeroRec.

#include <cstddef>
#include <cstdint>

#include "world/packed_bits.h"

inline constexpr int kMaxArmies = 1000;
inline constexpr int kHeroSlot = 16;          // type slot of a hero army
inline constexpr int16_t kArmyFree = -1;      // ArmyRec.nX of a free record
inline constexpr int16_t kArmyInTransit = -2; // ArmyRec.nX (0xFFFE) of a vectored army on its way
inline constexpr int16_t kNoDestination = -1; // ArmyRec.nDestX/nDestY (0xFFFF)

#pragma pack(push, 1)
struct ArmyRec {
    int16_t nX;
    int16_t nY;
    int16_t nDestX;
    int16_t nDestY;
    uint8_t nGroup;   // 0 none, 1, 2-254 player groups
    int8_t nFromCity; // origin city of a vectored army
    int8_t nToCity;   // destination city of a vectored army
    uint8_t byUnused11;
    uint16_t wType;
    uint16_t wMoves;
    uint16_t wState;
    uint16_t wFlags;
    int8_t nHomeCity;
    uint8_t aiTask;
    uint8_t aiTaskArg[3];
    uint8_t byUnused25;
    uint8_t byAiFlags; // bit 1 moved in the current computer phase
    uint8_t byUnused27;
};
#pragma pack(pop)

static_assert(sizeof(ArmyRec) == 28);
static_assert(offsetof(ArmyRec, nDestX) == 4);
static_assert(offsetof(ArmyRec, nGroup) == 8);
static_assert(offsetof(ArmyRec, nFromCity) == 9);
static_assert(offsetof(ArmyRec, nToCity) == 10);
static_assert(offsetof(ArmyRec, wType) == 12);
static_assert(offsetof(ArmyRec, wMoves) == 14);
static_assert(offsetof(ArmyRec, wState) == 16);
static_assert(offsetof(ArmyRec, wFlags) == 18);
static_assert(offsetof(ArmyRec, nHomeCity) == 20);
static_assert(offsetof(ArmyRec, aiTask) == 21);
static_assert(offsetof(ArmyRec, aiTaskArg) == 22);
static_assert(offsetof(ArmyRec, byAiFlags) == 26);

// wType
inline constexpr auto armySlot = DV3_BITS(ArmyRec, wType, 0, 5); // 0-15, 16 hero
inline constexpr auto armySide = DV3_BITS(ArmyRec, wType, 5, 4);
inline constexpr auto armyStrength = DV3_BITS(ArmyRec, wType, 9, 4);
inline constexpr auto armyHits = DV3_BITS(ArmyRec, wType, 13, 3);
// wMoves
inline constexpr auto armyVisited = DV3_BITS(ArmyRec, wMoves, 0, 1); // by the next-stack command
inline constexpr auto armyViewBonus = DV3_BITS(ArmyRec, wMoves, 1, 3);
inline constexpr auto armyUpkeep = DV3_BITS(ArmyRec, wMoves, 4, 4);
inline constexpr auto armyMovesLeft = DV3_BITS(ArmyRec, wMoves, 8, 7);
inline constexpr auto armyWantsOrders = DV3_BITS(ArmyRec, wMoves, 15, 1);
// wState
inline constexpr auto armyMaxMoves = DV3_BITS(ArmyRec, wState, 0, 7);
inline constexpr auto armySkip = DV3_BITS(ArmyRec, wState, 7, 1);
inline constexpr auto armyHeroIndex = DV3_BITS(ArmyRec, wState, 8, 6);
inline constexpr auto armyInUse = DV3_BITS(ArmyRec, wState, 14, 1);
inline constexpr auto armyCaster = DV3_BITS(ArmyRec, wState, 15, 1); // casts an active spell
// wFlags
inline constexpr auto armyMedals = DV3_BITS(ArmyRec, wFlags, 0, 3);    // also a battle-order tie-break
inline constexpr auto armyAboard = DV3_BITS(ArmyRec, wFlags, 3, 1);    // aboard a ship
inline constexpr auto armyMovedAll = DV3_BITS(ArmyRec, wFlags, 10, 1); // moved by Move All
inline constexpr auto armyPoisoned = DV3_BITS(ArmyRec, wFlags, 11, 1);
inline constexpr auto armyDiseased = DV3_BITS(ArmyRec, wFlags, 12, 1);
inline constexpr auto armyBlessed = DV3_BITS(ArmyRec, wFlags, 13, 1);
inline constexpr auto armyInvisible = DV3_BITS(ArmyRec, wFlags, 14, 1);
// byAiFlags
inline constexpr auto armyAiMoved = DV3_BITS(ArmyRec, byAiFlags, 1, 1);
