/*
 * Fills the army bar from the cell of the current side's selected leader: the armies found there
 * are sorted, then numbered by group and marked when selected. Without a selection every entry is
 * blank and the count is 0.
 */
#include "world/army_bar.h"

#include "world/game_state.h"
#include "world/stack_primitives.h"

ArmyBarRec gArmyBar;

void buildArmyBar(ArmyBarRec& bar) {
    bar.nCount = 0;
    bar.nFirstSelected = -1;
    const int16_t side = g.nCurSide;
    int16_t count = 0;
    if (side >= 0 && side < kPlayingSides && gSelection[side].nLeader) {
        const ArmyRec& leader = g.Army[gSelection[side].nLeader % kMaxArmies];
        stackLeaderAt(leader.nX, leader.nY, &count);
        if (count > kStackMembers) count = kStackMembers;
        sortFoundArmies(count);
    }
    int16_t ordinal = -1; // the first entry opens group 0
    for (int i = 0; i < kStackMembers; ++i) {
        if (i >= count) {
            bar.nArmy[i] = 0;
            bar.nGroupNo[i] = -1;
            bar.nGroupMark[i] = -1;
            bar.bSelected[i] = 0;
            continue;
        }
        const uint16_t army = gFoundArmies[i];
        const uint8_t group = g.Army[army].nGroup;
        // Group 0 means ungrouped, so two such neighbours never join. Groups 2, 2, 0, 0 get
        // ordinals 0, 0, 1, 2 and marks 0, -1, 0, 0; if the second entry is the first selected,
        // its mark becomes 1.
        const bool continues = i > 0 && group != 0 && group == g.Army[bar.nArmy[i - 1]].nGroup;
        if (!continues) ++ordinal;
        bar.nArmy[i] = army;
        bar.nGroupNo[i] = ordinal;
        bar.nGroupMark[i] = continues ? -1 : 0;
        bar.bSelected[i] = isStackMember(side, static_cast<int16_t>(army)) ? 1 : 0;
        if (bar.bSelected[i] && bar.nFirstSelected < 0) {
            bar.nFirstSelected = static_cast<int16_t>(i);
            bar.nGroupMark[i] = 1;
        }
    }
    bar.nCount = count;
}
