#pragma once
// The battle bonuses of a side's selected stack at its leader's cell, in the order of window 111's
// badges: Leadership, Morale, Fortify, Chaos, Fear, Siege.

#include <cstdint>

#include "rules/battle_setup.h"

struct StackBonusValues {
    bool bLeader; // the side has a selected leader
    int8_t nValue[6];
};
StackBonusValues stackBonusValues(int16_t side);
