/*
 * Opens the vector-group window for the current side's selected stack and turns a map cell picked
 * there into a posted send order. gVectorFromCity, set on opening, carries the origin city from
 * the first step to the second.
 */
#include "rules/vector_group.h"

#include "mapscreen/map_messages.h"
#include "rules/vectoring.h"
#include "rules/vectoring_dialogs.h"
#include "world/game_state.h"
#include "world/selection.h"
#include "world/state_queries.h"

int16_t gVectorFromCity = -1;

namespace {

constexpr int16_t kLineTenths = 20;

int16_t cityOfStack(int16_t side) {
    if (side < 0 || side >= kPlayingSides) return -1;
    const uint16_t leader = gSelection[side].nLeader;
    if (leader < 1 || leader >= kMaxArmies) return -1;
    return cityAt(g.Army[leader].nX, g.Army[leader].nY);
}

} // namespace

void vectorGroupOpen(int16_t x, int16_t y) {
    const int16_t from = cityOfStack(g.nCurSide);
    if (from < 0) return;
    // Set before the window opens, because its mini-map is painted with this city as the origin.
    gVectorFromCity = from;
    vectorGroupWindowOpen(x, y);
}

void vectorGroupPick(int16_t x, int16_t y) {
    const int16_t side = g.nCurSide;
    if (side < 0 || side >= kPlayingSides) return;
    const int16_t city = nearestCity(x, y, static_cast<uint16_t>(side), true);
    // The city >= 0 test keeps a missing city (-1) from matching an unset origin (-1).
    if (city >= 0 && city == gVectorFromCity) {
        postMapMessage("You cannot vector armies", kLineTenths);
        postMapMessage("to their city of origin!", kLineTenths);
    } else if (city >= 0 && g.City[city].nOwner == side) {
        postVectorStackTo(side, city);
        postMapMessage("Your group has been sent...", kLineTenths);
    } else {
        postMapMessage("Error sending group...", kLineTenths);
    }
}
