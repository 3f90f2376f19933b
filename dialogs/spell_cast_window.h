#pragma once
// The spell window (57): the hero's spells, their costs and which are in force, the side's mana,
// and Cast for the chosen one.

#include <cstdint>

inline constexpr int kSpellRows = 8;

// Opens the window for the hero army from the hero and army menus. A hero knows up to ten spells;
// the first eight are listed.
void spellCastOpen(int16_t army);
// A battle was fought on the cell: the window closes when its caster stands there.
void spellCastCheckBattle(int16_t x, int16_t y);
// The rows listed now (0 when the window is not open): for tests and the headless screen.
int spellCastRows();
