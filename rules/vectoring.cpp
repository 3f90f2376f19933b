/*
 * Posts vectoring orders as messages and carries them out when their handlers run. A city order
 * only stores a target in the city; a stack order finds the city under the selected leader, then
 * marks the side's armies as in transit with their origin and target. The handlers check their
 * arguments themselves, since the numbers come from a message.
 */
#include "rules/vectoring.h"

#include "rules/message_senders.h"
#include "rules/vectoring_window.h"
#include "world/game_messages.h"
#include "world/game_state.h"
#include "world/selection.h"
#include "world/state_queries.h"

namespace {

bool validCity(int16_t city) {
    return city >= 0 && city < g.nCity && city < kMaxCities;
}

// The city the side's selected stack stands in, -1 when there is no stack or it stands outside.
int16_t cityOfSelection(int16_t side) {
    const SelectionRec& sel = gSelection[side];
    if (sel.nLeader < 1 || sel.nLeader >= kMaxArmies) return -1;
    const ArmyRec& leader = g.Army[sel.nLeader];
    return cityAt(leader.nX, leader.nY);
}

void sendStack(int16_t side, int16_t from, int16_t target) {
    const SelectionRec& sel = gSelection[side];
    for (int i = 0; i < sel.nCount && i < kStackMembers; ++i) {
        const uint16_t n = sel.nArmy[i];
        if (n < 1 || n >= kMaxArmies) continue;
        ArmyRec& a = g.Army[n];
        // A selected slot whose army is gone or belongs to another side is passed over.
        if (!armyInUse(a) || armySide(a) != unsigned(side)) continue;
        a.nToCity = static_cast<int8_t>(target);
        a.nX = kArmyInTransit;
        a.nY = kArmyInTransit;
        a.nFromCity = static_cast<int8_t>(from);
    }
    // sel refers to the live selection, so the stack is deselected only after the loop; the
    // occupancy is rebuilt last because the armies have left their cell.
    msgDeselectStack(side);
    rebuildMapOccupancy();
}

} // namespace

void msgCityVector(int16_t city, int16_t target) {
    // -1 is accepted only as a target, where it removes the city's line.
    if (!validCity(city) || (target != -1 && !validCity(target))) return;
    g.City[city].nVectorTo = static_cast<int8_t>(target);
    vectoringOnVectorChanged(city);
}

void msgVectorStack(int16_t side) {
    if (side < 0 || side >= kPlayingSides) return;
    const int16_t from = cityOfSelection(side);
    // A city without a target holds -1, which validCity refuses, so nothing moves.
    if (from < 0 || !validCity(g.City[from].nVectorTo)) return;
    sendStack(side, from, g.City[from].nVectorTo);
}

void msgVectorStackTo(int16_t side, int16_t target) {
    // Only to a standing city of the side: a peer's message may name any number.
    if (side < 0 || side >= kPlayingSides || !validCity(target)) return;
    if (g.City[target].nOwner != side || g.City[target].nLevel == 0) return;
    // Looked up before sendStack overwrites the leader's coordinates.
    const int16_t from = cityOfSelection(side);
    if (from >= 0) sendStack(side, from, target);
}

void postCityVector(int16_t city, int16_t target) {
    const CityValueMsg p{static_cast<uint16_t>(city), target};
    postMessage(MSG_CITY_VECTOR, &p, sizeof p);
}

void postVectorStack(int16_t side) {
    const SideMsg p{static_cast<uint16_t>(side)};
    postMessage(MSG_VECTOR_STACK, &p, sizeof p);
}

void postVectorStackTo(int16_t side, int16_t target) {
    const SideValueMsg p{static_cast<uint16_t>(side), static_cast<uint16_t>(target)};
    postMessage(MSG_VECTOR_STACK_TO, &p, sizeof p);
}
