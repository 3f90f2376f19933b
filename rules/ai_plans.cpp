/*
 * Applies the computer player's decisions to armies, hatred rows and city production in g. Each
 * handler first makes sure the army, row or city belongs to a computer side, and otherwise logs
 * the refusal and returns false before it writes. An army plan is merged into a copy and checked
 * there, so it is stored whole or not at all.
 */
#include "rules/ai_plans.h"

#include <algorithm>
#include <cstring>

#include "engine/debug_log.h"
#include "rules/new_army_stats.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/save_checks.h"
#include "world/state_queries.h"

namespace {

constexpr uint16_t kMaxHatred = 100;

// The bound is tested before g.Side is read, so an owner number past the playing sides counts as
// no computer side.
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
    // The merged record is checked, not the plan alone, because the planned fields must also agree
    // with those the army keeps.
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
    // A value above 100 is lowered, not refused: 140 is stored as 100. Words of the row past the
    // playing sides keep their values.
    for (int o = 0; o < kPlayingSides; ++o) g.Diplomacy[side].nHatred[o] = std::min(hatred[o], kMaxHatred);
    return true;
}

bool msgAiCityProduction(int16_t city, int16_t type) {
    if (city < 0 || city >= g.nCity || city >= kMaxCities || !computerSide(g.City[city].nOwner)) {
        xDebugLog(0, "computer production of city %d refused: no city of a computer side\n", city);
        return false;
    }
    CityRec& c = g.City[city];
    const uint8_t* slots = c.nSlotType;
    // The slot count is capped at the array size, so the search stays inside nSlotType.
    const bool offered = type >= 0 && std::find(slots, slots + std::min<int>(c.nSlots, kCityProdSlots),
                                                type) != slots + std::min<int>(c.nSlots, kCityProdSlots);
    // Sending away stops before the type is judged, so a type the city cannot build still returns
    // true: the city has changed.
    c.bVectorOn = 0;
    c.nVectorTo = -1;
    NewArmyStatsRec stats{};
    if (!offered || !calcNewArmyStats(city, static_cast<int16_t>(c.nOwner), type, &stats)) {
        xDebugLog(0, "computer production of city %d: it builds no type %d\n", city, type);
        return true;
    }
    // The field takes the army type itself, not its position among the city's slots.
    c.nCurSlot = static_cast<int8_t>(type);
    c.nTurnsLeft = stats.nTurns;
    return true;
}
