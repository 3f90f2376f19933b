/*
 * Describes what an army type is worth in battle, how it moves, what it costs and which sounds it
 * makes. The record mirrors its file, so field order and sizes are fixed; campaign rules change
 * strength, hits, moves and production time in place after loading.
 */
#pragma once
// An army type: one ".ARM" file byte for byte (nMoveKind is computed at load).

#include <cstddef>
#include <cstdint>

#include "world/bonus_record.h"

// A hero army has slot 16, one past the last index, so test for it before indexing the types.
inline constexpr int kArmyTypeSlots = 16; // 0-7 standard, 8-11 allies, 12-14 special, 15 extra
inline constexpr int kFirstAllySlot = 8;
inline constexpr int kFirstSpecialSlot = 12;
inline constexpr int kExtraSlot = 15;

enum MoveKind : uint8_t {
    MOVE_KIND_NONE = 0,
    MOVE_KIND_FIRST = 1,
    MOVE_KIND_SECOND = 2,
    // The first and second kinds combined as bits: 1 | 2 = 3.
    MOVE_KIND_BOTH = 3,
    MOVE_KIND_FLY = 4
};

#pragma pack(push, 1)
struct ArmyTypeRec {
    char szName[16];
    char szDesc[128];
    char szFile[9];    // empty: the slot is empty
    uint8_t nStrength; // 1-9
    uint8_t nMoves;    // 8-50
    uint8_t nHits;     // 1-4
    uint8_t nTurns;    // production time 1-5
    uint8_t nUpkeep;   // 1-16
    uint8_t nView;     // 1-7
    uint8_t byUnused159[18];
    char szMoveTerrain[4][9]; // "FLY" first: flies
    char szBonusTerrain[9];
    uint8_t nTerrainBonus;
    uint8_t nMoveKind; // MoveKind
    uint16_t nCost;
    uint16_t nBuyCost;
    BonusRec Ability;
    uint8_t nMoveSound;
    uint8_t nFacing;
    // Runs parallel to nSoundVariants: entry k names the event kind, and the other array says how
    // many files it has.
    uint8_t nSoundEvent[2];
    uint8_t nSoundVariants[2];
};
#pragma pack(pop)

// Reserved bytes count too: the 18 from offset 159 put szMoveTerrain at 177.
static_assert(sizeof(ArmyTypeRec) == 250);
static_assert(offsetof(ArmyTypeRec, szDesc) == 16);
static_assert(offsetof(ArmyTypeRec, szFile) == 144);
static_assert(offsetof(ArmyTypeRec, nStrength) == 153);
static_assert(offsetof(ArmyTypeRec, nTurns) == 156);
static_assert(offsetof(ArmyTypeRec, nView) == 158);
static_assert(offsetof(ArmyTypeRec, szMoveTerrain) == 177);
static_assert(offsetof(ArmyTypeRec, szBonusTerrain) == 213);
static_assert(offsetof(ArmyTypeRec, nTerrainBonus) == 222);
static_assert(offsetof(ArmyTypeRec, nMoveKind) == 223);
static_assert(offsetof(ArmyTypeRec, nCost) == 224);
static_assert(offsetof(ArmyTypeRec, nBuyCost) == 226);
static_assert(offsetof(ArmyTypeRec, Ability) == 228);
static_assert(offsetof(ArmyTypeRec, nMoveSound) == 244);
static_assert(offsetof(ArmyTypeRec, nFacing) == 245);
static_assert(offsetof(ArmyTypeRec, nSoundEvent) == 246);
static_assert(offsetof(ArmyTypeRec, nSoundVariants) == 248);
