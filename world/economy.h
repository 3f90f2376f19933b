#pragma once
// Gold and mana of the sides and the per-side figures the screens and rules share: income, upkeep,
// mana, city counts and the power score. The tables are recomputed on demand and never saved.

#include <cstdint>

#include "world/bonus_record.h"

extern int16_t gSideIncome[8];
extern int16_t gSideUpkeep[8];
extern int16_t gSideManaIncome[8];
extern int16_t gSideManaUpkeep[8];
extern int16_t gSideCities[8];
extern int16_t gSideScore[8];

inline constexpr int32_t kMaxGold = 32000;

#pragma pack(push, 1)
struct AddGoldMsg { // MSG_ADD_GOLD
    uint16_t nSide;
    int16_t nAmount;
};
struct AddManaMsg { // MSG_ADD_MANA
    uint16_t nSide;
    int16_t nAmount;
    uint16_t bPermanent;
};
#pragma pack(pop)
static_assert(sizeof(AddGoldMsg) == 4);
static_assert(sizeof(AddManaMsg) == 6);

// Gold is kept within 0-32,000; going below 0 marks the side bankrupt. Sides outside 0-8 are ignored.
void msgAddGold(int16_t side, int16_t amount);
// A permanent amount also raises the side's maximum and total; the mana stays within 0 and the maximum.
void msgAddMana(int16_t side, int16_t amount, uint16_t permanent);

// True when the army is a hero in use with an ability of that code; the first such entry goes to `out`.
bool findHeroAbility(int16_t army, uint16_t code, BonusRec* out);
// "prefix amount suffix" in one static buffer that the next call overwrites.
const char* formatMoney(int32_t amount);

void computeGoldIncome();
void computeGoldUpkeep();
// Also ends the spells whose caster is no longer in use.
void computeManaIncome();
// A playing side's turn income less its upkeep as the game stands: gold (the income tables are
// recomputed) and mana (nothing is written); 0 for any other side.
int sideGoldBalance(int16_t side);
int sideManaBalance(int16_t side);
void countCitiesPerSide();
void computeSideScores(); // counts the cities first
// Bit 15 of wState set exactly on the casters of active spells.
void markArmiesWithSpells();
