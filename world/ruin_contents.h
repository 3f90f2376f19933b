#pragma once
// Each ruin's guardian and prize, decided at scenario load from its RUIN.DAT record, and the rich
// ruins that sides know from the start.

#include <cstdint>

#include "world/item_records.h"
#include "world/ruin_site_records.h"
#include "world/scenario_file_records.h"

// Record `index` of RUIN.DAT into out, over defaults (a random guardian; mana with the spells
// option, gold, item, sage and allies allowed; not rich): the defaults stay when the file, or a
// whole record at that index, cannot be read.
void readRuinRecord(int16_t index, RuinFileRec& out);

// The guardian and, unless its prize is already set, the prize of every ruin, in table order.
// itemUsed marks the items no ruin may take (the chosen ones are marked too); prizeSet the ruins
// whose prize is already decided.
void decideRuinContents(bool (&itemUsed)[kMaxItems], const bool (&prizeSet)[kMaxRuins]);

// With the ruin discovery option: rich ruins are known only to the sides whose capital shares
// their area.
void revealHiddenRuinsByArea();
