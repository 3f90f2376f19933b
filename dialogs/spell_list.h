#pragma once
// The active spells of the side whose turn it is, as the spells report lists them and the mini-map
// marks their casters.

#include <cstdint>
#include <string>

#include "world/bonus_record.h"

inline constexpr int kSpellListRows = 5;
inline constexpr uint16_t kNoSpellRow = 0xFFFF;

struct SpellListEntry {
    int16_t nCaster, nX, nY, nSlot;
    char szHero[16], szSpell[16];
    BonusRec Effect[4];
    uint16_t nCost;
};
struct SpellList {
    SpellListEntry Entry[kSpellListRows] = {};
    int16_t nCount = 0;
    uint16_t nChosen = kNoSpellRow;
    int16_t nSide = 0;
};
// Kept from one gathering to the next: the mana report's mini-map marks what was last gathered.
extern SpellList gSpellList;

// The side's active spells in the lowest slots, five at most; the side's mana income is computed.
void gatherSideSpells();
// The effects' long texts after the lead-in, or the no-effects text; "" for a row not listed.
std::string describeSpellEffects(int row);
// The listed row whose caster is nearest the cell by the larger axis distance, the first of equal
// rows; -1 with none listed.
int16_t nearestSpellRow(int16_t x, int16_t y);
