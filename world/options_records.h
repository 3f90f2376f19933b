#pragma once
// The 42-byte game options block g.Options; the options files hold it raw.

#include <cstddef>
#include <cstdint>

#include "world/packed_bits.h"

enum StartMode : uint8_t {
    START_FROM_SCENARIO = 0,
    START_ONE_ARMY = 1,
    START_SOME_ARMIES = 2,
    START_BUY_ARMIES = 3
};
enum CapitalMode : uint8_t {
    CAPITALS_SCENARIO = 0,
    CAPITALS_ALL_CITIES = 1,
    CAPITALS_ONLY = 2,
    CAPITALS_BY_COUNT = 3
};

#pragma pack(push, 1)
struct OptionsRec {
    uint8_t nPreset; // 0-4
    uint8_t byUnused1;
    uint8_t byView;
    uint8_t byTurn;
    uint8_t byCombat;
    uint8_t bySetup;
    uint8_t byNeutral;
    uint8_t byRules;
    uint8_t byRules2;
    uint8_t nSideA[8]; // cities handed out per side in capital mode 3
    uint8_t bSideB[8]; // ignore the scenario capital in capital mode 3; any set: no HERO.INI heroes
    uint8_t byUnused25;
    uint16_t nBuyBudget[8];
};
#pragma pack(pop)

static_assert(sizeof(OptionsRec) == 42);
static_assert(offsetof(OptionsRec, byView) == 2);
static_assert(offsetof(OptionsRec, byTurn) == 3);
static_assert(offsetof(OptionsRec, byCombat) == 4);
static_assert(offsetof(OptionsRec, bySetup) == 5);
static_assert(offsetof(OptionsRec, byNeutral) == 6);
static_assert(offsetof(OptionsRec, byRules) == 7);
static_assert(offsetof(OptionsRec, byRules2) == 8);
static_assert(offsetof(OptionsRec, nSideA) == 9);
static_assert(offsetof(OptionsRec, bSideB) == 17);
static_assert(offsetof(OptionsRec, nBuyBudget) == 26);

// byView
inline constexpr auto optHotSeatView = DV3_BITS(OptionsRec, byView, 0, 1);
inline constexpr auto optStackPopups = DV3_BITS(OptionsRec, byView, 1, 2);
inline constexpr auto optHiddenMap = DV3_BITS(OptionsRec, byView, 4, 1);
inline constexpr auto optFogOfWar = DV3_BITS(OptionsRec, byView, 5, 1);
// byTurn
inline constexpr auto optPlayByEmail = DV3_BITS(OptionsRec, byTurn, 0, 1);
inline constexpr auto optRandomTurnOrder = DV3_BITS(OptionsRec, byTurn, 1, 1);
inline constexpr auto optTurnTimer = DV3_BITS(OptionsRec, byTurn, 3, 5); // half minutes, 0 none
// byCombat
inline constexpr auto optCityLosesLevel = DV3_BITS(OptionsRec, byCombat, 0, 1);
inline constexpr auto optCombatDie = DV3_BITS(OptionsRec, byCombat, 3, 5);
// bySetup
inline constexpr auto optStartMode = DV3_BITS(OptionsRec, bySetup, 0, 3);   // StartMode
inline constexpr auto optCapitalMode = DV3_BITS(OptionsRec, bySetup, 3, 3); // CapitalMode
// byNeutral
inline constexpr auto optNeutralProduce = DV3_BITS(OptionsRec, byNeutral, 0, 1);
inline constexpr auto optNeutralStrength = DV3_BITS(OptionsRec, byNeutral, 1, 2); // 1 strong garrisons
// byRules
inline constexpr auto optRazing = DV3_BITS(OptionsRec, byRules, 1, 2); // 0 never, 1 on capture, 2 any time
inline constexpr auto optDiplomacy = DV3_BITS(OptionsRec, byRules, 3, 1);
inline constexpr auto optRuinsHidden = DV3_BITS(OptionsRec, byRules, 4, 1); // ruins must be discovered
inline constexpr auto optRuinsNearby = DV3_BITS(OptionsRec, byRules, 5, 1); // discovered by passing near
inline constexpr auto optQuests = DV3_BITS(OptionsRec, byRules, 6, 1);
inline constexpr auto optSpells = DV3_BITS(OptionsRec, byRules, 7, 1);
// byRules2
inline constexpr auto optRules2Bit0 = DV3_BITS(OptionsRec, byRules2, 0, 1);
inline constexpr auto optMercenaries = DV3_BITS(OptionsRec, byRules2, 1, 1);
