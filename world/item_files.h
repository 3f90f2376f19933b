#pragma once
// The scenario's items (ITEM.DAT naming ".ITM" files of the item folder), their places (ITEM.INI),
// and with them the guardians and prizes of the ruins.

#include <cstdint>

// Items, then ruin contents; a missing ITEM.DAT leaves the game without items and the ruins'
// contents undecided.
void loadItemsAndRuinContents();
// Index of the item, or ruin, of exactly that file name, or name; -1 when none.
int16_t findItemByFile(const char* name);
int16_t findRuinByName(const char* name);
