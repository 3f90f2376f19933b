/*
 * Makes new armies from a city's production: statistics first, then a cell, then a record that is
 * filled and stood on the map. Both message handlers share produceAround, which stops without an
 * error when statistics, room or records run out, so fewer armies than asked may appear. An army
 * in transit gets the same setup but no cell. The post functions change no game state themselves;
 * they pack the same four values under different message ids.
 */
#include "rules/army_production.h"

#include "engine/debug_log.h"
#include "rules/army_placement.h"
#include "rules/message_senders.h"
#include "rules/new_army_stats.h"
#include "world/army_alloc.h"
#include "world/game_messages.h"
#include "world/game_state.h"
#include "world/state_queries.h"

namespace {

// The city must lie below both the game's count and the size of the array it will index.
bool validCity(int16_t city) {
    return city >= 0 && city < g.nCity && city < kMaxCities;
}

// A new record of the city's production (city -1: none): type slot, no destination, the
// statistics, upkeep when asked, origin city and the blessing of a standard type.
void setUpNewArmy(ArmyRec& army, const NewArmyStatsRec& stats, int16_t city, int16_t slot, bool withUpkeep) {
    armySlot.set(army, slot);
    army.nDestX = kNoDestination;
    army.nDestY = kNoDestination;
    armyStrength.set(army, stats.nStrength);
    armyHits.set(army, stats.nHits);
    // A new army starts with its full movement left.
    armyMovesLeft.set(army, stats.nMoves);
    armyMaxMoves.set(army, stats.nMoves);
    armyUpkeep.set(army, withUpkeep ? stats.nUpkeep : 0);
    armyViewBonus.set(army, stats.nView);
    army.nFromCity = static_cast<int8_t>(city);
    // Slots from kFirstAllySlot on start unblessed, whatever the statistics say.
    armyBlessed.set(army, slot < kFirstAllySlot && stats.bBlessed);
}

// Places up to `count` new armies of the side around (x, y); `city` gives statistics and origin.
void produceAround(int16_t side, int16_t x, int16_t y, int16_t city, int16_t slot, int16_t count,
                   bool withUpkeep) {
    NewArmyStatsRec stats;
    // Worked out once, so the armies of one call share the same statistics.
    if (!calcNewArmyStats(city, side, slot, &stats)) return;
    for (int16_t i = 0; i < count; ++i) {
        int16_t cx = 0, cy = 0;
        // Searched again for each army, since the one before may have filled the cell: with a
        // limit of 8 and 6 armies there, the third new one goes to the next fitting offset. The
        // cell is found before a record is allocated, so no record is taken when there is no room.
        if (!findPlacement(side, x, y, &cx, &cy)) return;
        ArmyRec* army = allocArmy(static_cast<int8_t>(side));
        // Armies placed before the records ran out stay on the map.
        if (!army) return;
        xDebugLog(1, "msgProdArmy adding %d   (%d,%d)\n", int(army - g.Army), cx, cy);
        setUpNewArmy(*army, stats, city, slot, withUpkeep);
        standArmyOnCell(*army, side, cx, cy);
    }
}

void sendProdArmy(int16_t id, int16_t city, int16_t slot, int16_t count, int8_t withUpkeep) {
    // The message fields are unsigned, so a city of -1 travels as 65535.
    const ProdArmyMsg p{static_cast<uint16_t>(city), static_cast<uint16_t>(slot),
                        static_cast<uint16_t>(count), withUpkeep};
    postMessage(id, &p, sizeof p);
}

} // namespace

void msgProdArmy(int16_t city, int16_t slot, int16_t count, int8_t withUpkeep) {
    if (!validCity(city)) return;
    const CityRec& c = g.City[city];
    xDebugLog(xk_LOG_TRACE, "msgProdArmy entry (side=%d city=%d)\n", c.nOwner, city);
    // A city whose owner number is not a side produces nothing.
    if (count >= 1 && c.nOwner < kSides)
        produceAround(c.nOwner, c.nX, c.nY, city, slot, count, withUpkeep != 0);
    xDebugLog(1, "msgProdArmy exit\n");
}

void msgProdArmyXY(int16_t side, int16_t x, int16_t y, int16_t slot, int16_t count, int8_t withUpkeep) {
    if (count < 1) {
        xDebugLog(1, "msgProdArmyXY exit\n");
        return;
    }
    if (side < 0 || side >= kSides) return;
    // The side comes from the caller, while the city at the cell supplies only the statistics and
    // the origin.
    produceAround(side, x, y, cityAt(x, y), slot, count, withUpkeep != 0);
}

void prodArmyInTransit(int16_t city, int16_t slot, int8_t targetCity) {
    if (!validCity(city) || g.City[city].nOwner >= kSides) return;
    const int16_t owner = g.City[city].nOwner;
    NewArmyStatsRec stats;
    if (!calcNewArmyStats(city, owner, slot, &stats)) return;
    ArmyRec* army = allocArmy(static_cast<int8_t>(owner));
    if (!army) return;
    setUpNewArmy(*army, stats, city, slot, true);
    // Both coordinates hold the transit mark in place of a map position, so no cell is searched
    // for or marked; nToCity alone tells where the army is bound.
    army->nX = kArmyInTransit;
    army->nY = kArmyInTransit;
    army->nToCity = targetCity;
}

void postProdArmy(int16_t city, int16_t slot, int16_t count, int8_t withUpkeep) {
    sendProdArmy(MSG_PROD_ARMY, city, slot, count, withUpkeep);
}

void postProdArmyRequest(int16_t city, int16_t slot, int16_t count, int8_t withUpkeep) {
    sendProdArmy(MSG_PROD_ARMY_REQUEST, city, slot, count, withUpkeep);
}
