/*
 * Carries out a side's turn-start production as a request and an answer. runSideProduction raises
 * gProductionWait, posts the request and pumps the engine until the flag drops; msgSideProduction
 * applies the answer and drops it only for g.nCurSide, so a side must be made current before its
 * production is requested. In the handler, landing comes before the transit step and the cities
 * come last, so a newly vectored army is not moved on in the turn start that made it.
 */
#include "rules/side_production.h"

#include "dialogs/production_screen.h"
#include "engine/application.h"
#include "engine/debug_log.h"
#include "engine/net_session.h"
#include "rules/army_placement.h"
#include "rules/army_production.h"
#include "rules/desertion.h"
#include "rules/earned_messages.h"
#include "rules/message_senders.h"
#include "rules/peer_waits.h"
#include "rules/quest_progress.h"
#include "rules/stranded_armies.h"
#include "world/army_alloc.h"
#include "world/game_messages.h"
#include "world/game_state.h"

uint8_t gProductionWait = 0;

namespace {

// A city at level 0 fails even while nOwner still matches, so it neither produces nor receives
// vectored armies.
bool cityOfSide(int city, int16_t side) {
    return city >= 0 && city < g.nCity && city < kMaxCities && g.City[city].nOwner == side &&
           g.City[city].nLevel > 0;
}

void report(bool here, int city, ArrivalKind kind, int slot, int other) {
    // A full report drops the entry without a word; the army or city change it tells of still
    // happens.
    if (!here || g.nArrival < 0 || g.nArrival >= kMaxArrivals) return;
    g.Arrival[g.nArrival++] = {static_cast<uint8_t>(city), kind, static_cast<uint8_t>(slot),
                               static_cast<int8_t>(other)};
}

bool armyOfSide(const ArmyRec& a, int16_t side) {
    return armyInUse(a) && armySide(a) == unsigned(side);
}

// Armies that left two turn starts ago stand at their target, or turn back when it was lost.
void landArrivals(int16_t side, bool here) {
    for (int16_t i = 1; i < g.nArmy && i < kMaxArmies; ++i) {
        ArmyRec& a = g.Army[i];
        if (!armyOfSide(a, side) || a.nX != kArmyFree) continue;
        const int target = a.nToCity;
        const bool known = target >= 0 && target < g.nCity && target < kMaxCities;
        const bool ours = known && cityOfSide(target, side);
        // Equal origin and target mark an army that has already turned back. If that city is lost
        // too there is nowhere left to go, so the army is removed.
        if (!known || (!ours && a.nFromCity == target)) {
            msgRemoveArmy(i, false);
        } else if (ours) {
            int16_t x = 0, y = 0;
            // With no cell to stand on the army is lost; it does not wait for the next turn start.
            if (!findPlacement(side, g.City[target].nX, g.City[target].nY, &x, &y)) {
                msgRemoveArmy(i, false);
                continue;
            }
            standArmyOnCell(a, side, x, y);
            report(here, target, ARRIVAL_VECTORED_IN, armySlot(a), a.nFromCity);
        } else {
            // advanceTransit runs next in the same handler and changes this mark to kArmyFree, so
            // the army lands at its origin at the following turn start.
            a.nX = kArmyInTransit;
            a.nY = kArmyInTransit;
            a.nToCity = a.nFromCity;
        }
    }
}

void advanceTransit(int16_t side) {
    for (int i = 1; i < g.nArmy && i < kMaxArmies; ++i) {
        ArmyRec& a = g.Army[i];
        if (!armyOfSide(a, side) || a.nX != kArmyInTransit) continue;
        a.nX = kArmyFree;
        a.nY = kArmyFree;
    }
}

void produceInCity(int16_t city, bool here) {
    CityRec& c = g.City[city];
    // A count of 3 drops to 2, then to 1, and the third turn start produces. A count of 0 means
    // nothing is being made.
    if (c.nTurnsLeft > 1) {
        --c.nTurnsLeft;
        return;
    }
    if (c.nTurnsLeft == 0) return;
    const int16_t slot = c.nCurSlot;
    const int target = c.nVectorTo;
    if (c.bVectorOn && target != -1 && cityOfSide(target, c.nOwner)) {
        prodArmyInTransit(city, slot, static_cast<int8_t>(target));
        report(here, city, ARRIVAL_VECTORED_OUT, slot, target);
    } else {
        if (c.bVectorOn && target != -1) {
            // The target was lost or razed: production stays at home from now on.
            c.bVectorOn = 1;
            c.nVectorTo = -1;
        }
        msgProdArmy(city, slot, 1, 1);
        report(here, city, ARRIVAL_PRODUCED, slot, 0);
    }
    msgCityProduction(city, slot);
}

void sendSide(int16_t id, int16_t side) {
    const SideMsg p{static_cast<uint16_t>(side)};
    postMessage(id, &p, sizeof p);
}

} // namespace

void msgSideProduction(int16_t side) {
    if (side < 0 || side >= kPlayingSides) return;
    noteTurnStart(side);
    takeBankruptMark(side);
    const bool here = side == g.nCurSide;
    removeStrandedArmies(side);
    if (here) {
        g.nArrival = 0;
        g.nArrivalSide = static_cast<uint16_t>(side);
    }
    landArrivals(side, here);
    advanceTransit(side);
    for (int16_t city = 0; city < g.nCity && city < kMaxCities; ++city)
        if (cityOfSide(city, side)) produceInCity(city, here);
    // Another side's production must not end this machine's wait for its own.
    if (here) gProductionWait = 0;
    checkTurnStartQuest(side);
}

void runSideProduction(int16_t side) {
    // Raised before posting: alone, the answer is applied inside the post, and raising the flag
    // afterwards would undo its clearing.
    gProductionWait = 1;
    postSideProductionRequest(side);
    // Alone the answer has been applied by now; a request the checks refused gets none.
    if (gProductionWait && gNet.nPlayers <= 1) {
        xDebugLog(0, "runSideProduction: no production for side %d\n", side);
        gProductionWait = 0;
    }
    PeerWait wait("the host's production of a side");
    while (gProductionWait && wait.going()) gVorn.xPumpOnce(false);
}

void stopProductionWait(int16_t player) {
    if (player == 0) gProductionWait = 0;
}

void postSideProduction(int16_t side) {
    sendSide(MSG_SIDE_PRODUCTION, side);
}

void postSideProductionRequest(int16_t side) {
    sendSide(MSG_SIDE_PRODUCTION_REQUEST, side);
}
