#pragma once
// Active spells and the sides' current quests.

#include <cstddef>
#include <cstdint>

#include "world/bonus_record.h"

inline constexpr int kMaxSpells = 40;
inline constexpr int kSpellEffects = 4;

#pragma pack(push, 1)
struct SpellRec {
    uint8_t bActive;
    uint8_t byUnused1;
    int16_t nCaster;  // hero army that cast it
    uint16_t nUpkeep; // mana, charged again each turn
    char szName[16];
    BonusRec Effect[kSpellEffects]; // amounts already scaled by the caster's level
};

// Also the payload of the set-quest message.
struct QuestRec {
    uint8_t bActive;
    uint8_t bKeep; // stays although the target side is now at peace
    uint16_t nArmy;
    uint16_t nKind;       // 1-12
    uint16_t nTarget;     // city, ruin, site, item, army or type slot by kind
    uint16_t nTargetSide; // kinds 5, 11, 12
    uint16_t nGoal;       // gold to gather or armies to kill
    uint16_t nProgress;
    uint16_t nCategory; // 0-2 a person's, 3-5 the computer player's
};
#pragma pack(pop)

static_assert(sizeof(SpellRec) == 86);
static_assert(offsetof(SpellRec, nCaster) == 2);
static_assert(offsetof(SpellRec, nUpkeep) == 4);
static_assert(offsetof(SpellRec, szName) == 6);
static_assert(offsetof(SpellRec, Effect) == 22);

static_assert(sizeof(QuestRec) == 16);
static_assert(offsetof(QuestRec, nArmy) == 2);
static_assert(offsetof(QuestRec, nKind) == 4);
static_assert(offsetof(QuestRec, nTarget) == 6);
static_assert(offsetof(QuestRec, nTargetSide) == 8);
static_assert(offsetof(QuestRec, nGoal) == 10);
static_assert(offsetof(QuestRec, nProgress) == 12);
static_assert(offsetof(QuestRec, nCategory) == 14);
