#pragma once
// An item of g.Item. Its first 154 bytes and the bonuses are one ".ITM" file, read whole.

#include <cstddef>
#include <cstdint>

#include "world/bonus_record.h"
#include "world/packed_bits.h"

inline constexpr int kMaxItems = 40;

enum ItemState : uint8_t { ITEM_UNPLACED = 0, ITEM_CARRIED = 1, ITEM_IN_RUIN = 2, ITEM_ON_MAP = 3 };

#pragma pack(push, 1)
struct ItemRec {
    char szName[16];
    char szDesc[128];
    char szFile[9];
    uint8_t byUnused153;
    int16_t nX;
    int16_t nY;
    int16_t nHolder; // hero index when carried, ruin index when in a ruin
    uint8_t byState; // bits 0-1 ItemState, 2-7 icon
    uint8_t nSource; // 0-15 always present, 16-31 chance items, 32-39 reserved
    uint16_t nPower; // 2 or more makes a ruin that holds it rich
    uint16_t nValue; // gold
    uint8_t byUnused166[2];
    BonusRec Bonus[2];
};
#pragma pack(pop)

static_assert(sizeof(ItemRec) == 200);
static_assert(offsetof(ItemRec, szFile) == 144);
static_assert(offsetof(ItemRec, nX) == 154);
static_assert(offsetof(ItemRec, nHolder) == 158);
static_assert(offsetof(ItemRec, byState) == 160);
static_assert(offsetof(ItemRec, nSource) == 161);
static_assert(offsetof(ItemRec, nPower) == 162);
static_assert(offsetof(ItemRec, nValue) == 164);
static_assert(offsetof(ItemRec, Bonus) == 168);

inline constexpr auto itemState = DV3_BITS(ItemRec, byState, 0, 2); // ItemState
inline constexpr auto itemIcon = DV3_BITS(ItemRec, byState, 2, 6);
