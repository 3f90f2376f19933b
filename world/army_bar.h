#pragma once
// The main screen's army bar: the armies of the current side's selected stack's cell, grouped.

#include <cstddef>
#include <cstdint>

#include "world/selection.h"

struct ArmyBarRec {
    uint16_t nArmy[kStackMembers];
    int16_t nGroupNo[kStackMembers];   // running ordinal of the group an entry belongs to
    uint8_t bSelected[kStackMembers];  // a member of the selection
    int16_t nGroupMark[kStackMembers]; // -1 continues the previous entry's group; 1 first selected
    int16_t nFirstSelected;            // -1 none
    int16_t nCount;
};

static_assert(sizeof(ArmyBarRec) == 60); // also the payload of MSG_REGROUP_STACK

extern ArmyBarRec gArmyBar;

void buildArmyBar(ArmyBarRec& bar);
