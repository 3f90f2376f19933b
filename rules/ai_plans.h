#pragma once
// What the host's computer player decides for its sides, applied by every machine in its handler:
// an army's plan (where it stands, heads, comes from and is based, and its task), a side's hatred
// of the others, and what its cities build.

#include <cstdint>

#include "world/army_records.h"

// Takes the plan's fields of `planned` for the army; the rest of the record stays. False (and
// nothing changed) for an army not in use, of no computer side, or a plan no record may hold.
bool msgAiArmyPlan(int16_t army, const ArmyRec& planned);
// False (and nothing changed) for a side that is not a computer side.
bool msgAiHatred(int16_t side, const uint16_t (&hatred)[8]);
// The city sends nothing away and builds the army type `type` (one of its production slots; a type
// it cannot build leaves its production as it was). False (and nothing changed) for a city no
// computer side holds.
bool msgAiCityProduction(int16_t city, int16_t type);
