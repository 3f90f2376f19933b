#pragma once
// A city's production: four army type file names resolved against its owner's army types into
// production slots, listed fastest-built first.

#include <cstdint>

// Removes duplicate names (ASCII case ignored), resolves each name against the side's standard
// slots (the neutral side also its ally and special slots; exact case) and sorts the resolved
// slots by production time, then strength.
void rebuildCityProduction(int16_t city, int16_t side);
// Puts an army type name into the city's production: into the first empty name, else the first
// unresolved one, else the name of the type of resolved slot `slot` (none of these: no change).
// The production under way stays when its type is still produced.
void addCityProductionType(int16_t city, int16_t side, const char* name, int16_t slot);
