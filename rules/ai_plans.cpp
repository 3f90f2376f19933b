#include "rules/ai_plans.h"

#include <algorithm>
#include <cstring>

#include "engine/debug_log.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/save_checks.h"
#include "world/state_queries.h"

namespace {

constexpr uint16_t kMaxHatred = 100;

bool computerSide(unsigned side) {
    return side < unsigned(kPlayingSides) && g.Side[side].nController != kControllerPerson;
}

} // namespace

bool msgAiArmyPlan(int16_t army, const ArmyRec& planned) {
    if (army < 1 || army >= kMaxArmies || !armyInUse(g.Army[army]) || !computerSide(armySide(g.Army[army]))) {
        xDebugLog(0, "computer plan for army %d refused: not an army of a computer side\n", army);
        return false;
    }
    const ArmyRec before = g.Army[army];
    ArmyRec after = before;
    after.nX = planned.nX;
    after.nY = planned.nY;
    after.nDestX = planned.nDestX;
    after.nDestY = planned.nDestY;
    after.nFromCity = planned.nFromCity;
    after.nToCity = planned.nToCity;
    after.nHomeCity = planned.nHomeCity;
    after.aiTask = planned.aiTask;
    std::memcpy(after.aiTaskArg, planned.aiTaskArg, sizeof after.aiTaskArg);
    if (const char* fault = armyRecordFault(after, gMapHeader, g.nCity)) {
        xDebugLog(0, "computer plan for army %d refused: it %s\n", army, fault);
        return false;
    }
    g.Army[army] = after;
    // The cells it left and entered show what stands on them again.
    if (before.nX != after.nX || before.nY != after.nY) {
        restampCell(before.nX, before.nY);
        restampCell(after.nX, after.nY);
    }
    return true;
}

bool msgAiHatred(int16_t side, const uint16_t (&hatred)[8]) {
    if (side < 0 || !computerSide(static_cast<unsigned>(side))) {
        xDebugLog(0, "computer hatred of side %d refused: not a computer side\n", side);
        return false;
    }
    for (int o = 0; o < kPlayingSides; ++o) g.Diplomacy[side].nHatred[o] = std::min(hatred[o], kMaxHatred);
    return true;
}
