#pragma once
// Before a battle both stacks become ordered lists of fighters whose strength and hits already hold
// every bonus: terrain, the heroes' abilities, items and spells, and the stacks' leadership-type
// bonuses against the opponent's counters. The same functions give the army dialogs their figures.

#include <cstddef>
#include <cstdint>

inline constexpr int kBattleAttackers = 8;
inline constexpr int kBattleDefenders = 32; // 8 armies on each of a city's four cells
inline constexpr int kArmiesPerCell = 8;

#pragma pack(push, 1)
struct FighterRec {
    uint16_t nArmy;
    uint8_t nSlot; // army type slot, 16 a hero
    int8_t nStrength;
    int8_t nHits;
    uint8_t bAboard;
    uint8_t bAlive;
    uint8_t nHeroPicture; // hero class x 2 + gender
    uint8_t bImmuneDisease;
    uint8_t bImmunePoison;
    uint8_t nDisease;
    uint8_t nPoison;
    uint8_t nMedals;
    uint8_t nMissiles;
    uint8_t nAssassin;
    uint8_t bPoisoned;
    uint8_t bDiseased;
    uint8_t bBlessed;
};

struct BattleRec {
    uint8_t nAttackSide;
    uint8_t nDefendSide;        // owner of the target cell, 8 none
    int16_t nCity;              // -1 when the target is no standing city
    int16_t nX, nY;             // target cell
    int16_t nAttackX, nAttackY; // the attacking leader's cell
    int8_t nAttackers;          // 1-8
    int8_t nDefenders;          // 0-32
    FighterRec Attacker[kBattleAttackers];
    FighterRec Defender[kBattleDefenders];
    uint8_t nAttackPoison;
    uint8_t nDefendPoison;
    uint8_t nAttackDisease;
    uint8_t nDefendDisease;
};

// One stack's leadership-type bonuses (bonus codes 1, 2, 3, 4, 6, 5) and its medals flag.
struct BattleBonusRec {
    int8_t nLeadership;
    int8_t nChaos;
    int8_t nMorale;
    int8_t nFear;
    int8_t nFortify;
    int8_t nSiege;
    int8_t nMedals;
};

struct BattleModRec {
    int8_t nAttackStrength; // -3..5
    int8_t nDefendStrength;
    int8_t nAttackMedals;
    int8_t nDefendMedals;
};

// What the army dialogs show of an army.
struct EffectiveStatsRec {
    uint16_t nArmy;
    uint8_t nSlot;
    uint8_t nStrength; // 1-15
    uint8_t nHits;     // 1-4
    uint8_t nMovesLeft;
    uint8_t nMaxMoves;
    uint8_t nUpkeep;
    uint8_t nView; // 1-7
};
#pragma pack(pop)

static_assert(sizeof(FighterRec) == 18);
static_assert(offsetof(FighterRec, nStrength) == 3);
static_assert(offsetof(FighterRec, bAlive) == 6);
static_assert(offsetof(FighterRec, nMedals) == 12);
static_assert(offsetof(FighterRec, bBlessed) == 17);
static_assert(sizeof(BattleRec) == 738);
static_assert(offsetof(BattleRec, nCity) == 2);
static_assert(offsetof(BattleRec, nAttackers) == 12);
static_assert(offsetof(BattleRec, Attacker) == 14);
static_assert(offsetof(BattleRec, Defender) == 158);
static_assert(offsetof(BattleRec, nAttackPoison) == 734);
static_assert(sizeof(BattleBonusRec) == 7);
static_assert(sizeof(BattleModRec) == 4);
static_assert(sizeof(EffectiveStatsRec) == 9);

// Per attacking side: its last battle, its two stacks' bonuses (attacker, defender) and the modifiers.
extern BattleRec gBattle[8];
extern BattleBonusRec gBattleBonus[8][2];
extern BattleModRec gBattleMod[8];

// Fills the battle of the side's selected stack against (x, y), its bonuses going to `bonus`
// (attacker, defender) and `mods`; false when the side has no selected stack.
bool setupBattle(int16_t side, int16_t x, int16_t y, BattleRec& battle, BattleBonusRec bonus[2],
                 BattleModRec& mods);
// setupBattle into the side's own records.
bool setupBattle(int16_t side, int16_t x, int16_t y, BattleRec& battle);

// Armies early in the list fight first: by their side's army type order, then medals; stable.
// A flying carrier goes behind a hero that cannot fly when they fight over water or crags.
void sortBattleOrder(int16_t count, uint16_t* armies);
// The fighter of an army fighting on (x, y), before the stack bonuses.
void calcFighterStats(int16_t army, int16_t x, int16_t y, FighterRec& fighter);
void calcStackBattleBonuses(int16_t count, const uint16_t* armies, int16_t x, int16_t y,
                            BattleBonusRec& bonus);
void combineBattleBonuses(const BattleBonusRec& attacker, const BattleBonusRec& defender, BattleModRec& mods);
// Strength 1-15, hits 1-4, medals 0 or 1 for every fighter.
void applyBattleBonuses(BattleRec& battle, const BattleModRec& mods);
void resetFighters(BattleRec& battle); // every fighter alive again

// The strength, hits, moves and view the dialogs show; the stack is the side's selection with
// fromSelection, else the armies on the army's cell.
void calcEffectiveArmyStats(int16_t army, bool fromSelection, EffectiveStatsRec& out);

inline constexpr size_t kTerrainBonusText = 80;
// An army type's terrain bonus as text (long or short form); the no-bonus text without a name or a
// value. Other names than "CITY" and "FIELD" are worded from their "%s.STT" file.
void formatTerrainBonus(const char* name, int16_t value, char* text, bool longForm,
                        size_t size = kTerrainBonusText);
