#pragma once
// The neutral cities' production at the start of every round, and their re-arming.

#include <cstdint>

void runNeutralProduction();
// With the re-arm option, a neutral city that builds nothing and holds fewer than level + 3
// armies starts its next type (by the turn number among its slots).
void rearmNeutralCity(int16_t city);
