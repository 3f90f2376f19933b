// Armies of the loaded scenario the windows' tests pick.
#pragma once
#include <cstdint>

#include "world/army_records.h"
#include "world/game_state.h"

// The first army in use of a side's standard types (slots 0-7); 0 when it has none.
inline int16_t firstStandardArmy(int16_t side) {
    for (int16_t i = 1; i < g.nArmy && i < kMaxArmies; ++i)
        if (armyInUse(g.Army[i]) && armySide(g.Army[i]) == unsigned(side) && armySlot(g.Army[i]) < 8)
            return i;
    return 0;
}
