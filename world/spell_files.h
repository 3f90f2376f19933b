#pragma once
// Spell definitions: the ".SPL" files of the spell folder, read whenever a spell is shown or cast.

#include "world/scenario_file_records.h"

// True when "<name>.SPL" opens and, with a non-null out, holds a whole record whose effect codes
// lie in 0-31; out is zero-filled first, so a short or refused file leaves no stale bytes.
bool readSpellFile(const char* name, SpellDefRec* out);
