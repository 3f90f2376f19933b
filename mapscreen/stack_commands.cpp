// Stand-in until the stack commands are built: only the flags that need no stack panel, and a raze
// window that opens nothing.
#include "mapscreen/stack_commands.h"

#include "rules/turn_sequencer.h"
#include "world/army_records.h"
#include "world/game_state.h"
#include "world/selection.h"

namespace {
constexpr int kLeaderFlags[] = {1, 2, 3, 7, 13, 16}; // a stack is selected
}

void getStackCommandStates(StackCommandFlags& flags) {
    flags = {};
    const int16_t side = g.nCurSide;
    if (gTurnSequencer.isWaiting() || side < 0 || side >= kPlayingSides) return;
    flags.f[14] = flags.f[15] = 1;
    const uint16_t leader = gSelection[side].nLeader;
    if (leader == 0 || leader >= kMaxArmies) return;
    for (const int i : kLeaderFlags) flags.f[i] = 1;
    const ArmyRec& a = g.Army[leader];
    if (a.nDestX >= 0 && a.nDestY >= 0) flags.f[4] = flags.f[5] = 1;
}

void razeConfirmOpen(int16_t, int16_t) {}
