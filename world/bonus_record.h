#pragma once
// One ability or effect, shared by heroes, items, spells, army types, hero classes and site types.

#include <cstddef>
#include <cstdint>

enum BonusCode : int16_t {
    BONUS_NONE = 0,
    BONUS_LEADERSHIP = 1,
    BONUS_CHAOS = 2,
    BONUS_MORALE = 3,
    BONUS_FEAR = 4,
    BONUS_SIEGE = 5,
    BONUS_FORTIFY = 6,
    BONUS_MOVE = 7,
    BONUS_STRENGTH = 8,
    BONUS_MOVE_BONUS = 9,
    BONUS_GOLD = 10,
    BONUS_INCOME = 11,
    BONUS_ENGINEER = 12,
    BONUS_FLIGHT = 13,
    BONUS_HITS = 14,
    BONUS_SPEED = 15,
    BONUS_INVISIBLE = 16,
    BONUS_GROUP_MOVE = 17,
    BONUS_GROUP_HITS = 18,
    BONUS_PORT = 19,
    BONUS_SPELL = 20,
    BONUS_PRODUCTION = 21,
    BONUS_SUMMON = 22,
    BONUS_VIEW = 23,
    BONUS_GROUP_VIEW = 24,
    BONUS_BLESS = 25,
    BONUS_POISON = 26,
    BONUS_DISEASE = 27,
    BONUS_ASSASSIN = 28,
    BONUS_REVEAL_MAP = 29,
    BONUS_MISSILES = 30,
    BONUS_MEDALS = 31,
};
inline constexpr int kBonusCodes = 32;

#pragma pack(push, 1)
struct BonusRec {
    int16_t nCode; // BonusCode, 0 none
    int16_t nValue;
    int16_t nValue2;
    char szName[10]; // spell file (code 20), army type file (code 22)
};
#pragma pack(pop)

static_assert(sizeof(BonusRec) == 16);
static_assert(offsetof(BonusRec, nValue) == 2);
static_assert(offsetof(BonusRec, nValue2) == 4);
static_assert(offsetof(BonusRec, szName) == 6);
