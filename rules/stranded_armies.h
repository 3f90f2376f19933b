#pragma once
// Armies left on open water with nothing to carry them are lost at their side's turn start.

#include <cstdint>

bool isArmyStranded(int16_t side, int16_t army);
// Removes every stranded army of the side; sound effect 13 when any was lost.
void removeStrandedArmies(int16_t side);
