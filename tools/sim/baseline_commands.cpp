/*
 * Plays one simple turn for a side. It first sets idle cities to work, then takes the side's
 * stacks one by one: select, walk towards the nearest city held by someone else, attack if close
 * enough, deselect. The rules' own senders and move functions do the work on the shared game state
 * and on the side's selection, so each stack must be selected before it is moved.
 */
#include "tools/sim/baseline_commands.h"

#include <vector>

#include "rules/attack_requests.h"
#include "rules/message_senders.h"
#include "rules/movement.h"
#include "world/game_state.h"
#include "world/selection.h"
#include "world/stack_primitives.h"
#include "world/unit_services.h"

namespace dv3sim {

namespace {

// Cities at level 0 neither produce nor count as targets.
bool standing(const CityRec& c) {
    return c.nLevel > 0;
}

void produceEverywhere(int16_t side) {
    for (int16_t c = 0; c < g.nCity && c < kMaxCities; ++c) {
        const CityRec& city = g.City[c];
        // A slot of 0 or more means the city is already building, and that choice is left alone.
        if (city.nOwner != side || !standing(city) || city.nCurSlot >= 0) continue;
        for (int slot = 0; slot < city.nSlots && slot < kCityProdSlots; ++slot)
            if (city.bProdFlag[slot]) {
                postCityProduction(c, static_cast<int16_t>(city.nSlotType[slot]));
                break;
            }
    }
}

// The nearest standing city the side does not hold, by straight distance; -1 none.
int16_t nearestTarget(int16_t side, int16_t x, int16_t y) {
    int16_t best = -1, bestDistance = 0x7FFF;
    for (int16_t c = 0; c < g.nCity && c < kMaxCities; ++c) {
        const CityRec& city = g.City[c];
        if (city.nOwner == side || !standing(city)) continue;
        const int16_t d = tileDistance(x, y, city.nX, city.nY);
        // The strict comparison keeps the city with the lowest index when two are equally far.
        if (d < bestDistance) best = c, bestDistance = d;
    }
    return best;
}

// The leaders of the side's stacks on the map, one per cell.
std::vector<uint16_t> stackLeaders(int16_t side) {
    std::vector<uint16_t> leaders;
    for (int a = 1; a < g.nArmy && a < kMaxArmies; ++a) {
        const ArmyRec& army = g.Army[a];
        if (!armyInUse(army) || static_cast<int16_t>(armySide(army)) != side || army.nX < 0 || army.nY < 0)
            continue;
        int16_t count = 0;
        const uint16_t leader = stackLeaderAt(army.nX, army.nY, &count);
        // Every army of a stack finds the same leader, so keeping only the army that is its own
        // leader lists each stack once.
        if (leader == a) leaders.push_back(leader);
    }
    return leaders;
}

CommandResult advance(int16_t side, long) {
    produceEverywhere(side);
    for (uint16_t leader : stackLeaders(side)) {
        if (!armyInUse(g.Army[leader]) || g.Army[leader].nX < 0) continue; // fell in an earlier battle
        // The target is looked up afresh for each stack, since an earlier one may have just taken
        // a city.
        const int16_t target = nearestTarget(side, g.Army[leader].nX, g.Army[leader].nY);
        if (target < 0) return CommandResult::Done;
        postSelectStack(side, static_cast<int16_t>(leader));
        if (!gSelection[side].nLeader) continue;
        uint16_t tx = static_cast<uint16_t>(g.City[target].nX), ty = static_cast<uint16_t>(g.City[target].nY);
        // The aim moves from the city's base tile to the tile of its footprint nearest to the
        // stack.
        nearestFootprintTile(g.Army[leader].nX, g.Army[leader].nY, &tx, &ty);
        if (tileDistance(g.Army[leader].nX, g.Army[leader].nY, static_cast<int16_t>(tx),
                         static_cast<int16_t>(ty)) > 1) {
            postSetDestination(side, static_cast<int16_t>(tx), static_cast<int16_t>(ty));
            executeMove(side);
        }
        // The leader is read again from the selection, as the walk may have changed it; 0 means no
        // stack is left, which is tested before its data counts.
        const ArmyRec& moved = g.Army[gSelection[side].nLeader];
        if (gSelection[side].nLeader && armyMovesLeft(moved) > 0 &&
            tileDistance(moved.nX, moved.nY, static_cast<int16_t>(tx), static_cast<int16_t>(ty)) <= 1)
            executeAttack(side, static_cast<int16_t>(tx), static_cast<int16_t>(ty));
        postDeselectStack(side);
    }
    return CommandResult::Done;
}

} // namespace

std::vector<CommandKind> withBaselineCommands(std::vector<CommandKind> kinds) {
    kinds.push_back({"advance", false, advance});
    return kinds;
}

} // namespace dv3sim
