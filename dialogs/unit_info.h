#pragma once
// The unit information popup (window 92): one kind of army near the pointer, filled from a city's
// production slot, a live army or hero, a side's army type or a hero class.

#include <cstdint>

#include "world/bonus_record.h"

inline constexpr int32_t kUnitInfoWindow = 92;
inline constexpr int32_t kUnitInfoList = 192;

struct UnitInfoRec {
    char szName[32];
    char szBonusTerrain[9];
    uint8_t nTerrainBonus;
    uint8_t nMoveKind; // 0-4, 4 flying
    int16_t nStrength, nHits, nMoves;
    int16_t nUpkeep; // shown when above 0
    BonusRec Ability;
    int16_t nPictureType; // type slot 0-15, or 16 + 2 x class + gender
    int16_t nSide;        // below 0: no picture
    uint8_t nBattleOrder;
    uint8_t bBlessed, bDiseased, bPoisoned, bInvisible;
    int16_t nTurns; // shown when above 0
};
extern UnitInfoRec gUnitInfo;

// Strength, moves, hits, turns and upkeep as given; the rest from the side's army type.
void unitInfoShowSlotType(int16_t x, int16_t y, int16_t side, int16_t slot, int16_t strength, int16_t moves,
                          int16_t hits, int16_t turns, int16_t upkeep);
// The values a new army of the slot gets (calcNewArmyStats, no city).
void unitInfoShowSlotType(int16_t x, int16_t y, int16_t side, int16_t slot);
void unitInfoShowArmy(int16_t x, int16_t y, int16_t army);
void unitInfoShowArmyType(int16_t x, int16_t y, int16_t side, int16_t slot);
// A class always lists Leadership 1.
void unitInfoShowHeroClass(int16_t x, int16_t y, int16_t side, int16_t heroClass, int16_t gender);

// Label 10: the terrain bonus, then the production turns and the upkeep when above 0.
void unitInfoTerrainLine(const UnitInfoRec& info, char* text, int size);
