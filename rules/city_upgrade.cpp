/*
 * Checks a request to raise a city's level, then carries out the change. The check reads the city,
 * its owner and the price and changes nothing; msgUpgradeCity does the paying and writing, and
 * tests only the city and the level range, so price and gold must have been checked before it
 * runs.
 */
#include "rules/city_upgrade.h"

#include "dialogs/build_city.h"
#include "dialogs/city_upgrade_price.h"
#include "mapscreen/move_undo.h"
#include "rules/city_owner.h"
#include "rules/message_table.h"
#include "world/economy.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/state_queries.h"

namespace {

constexpr int16_t kTopLevel = 3;

bool cityInTable(int16_t city) {
    return city >= 0 && city < g.nCity && city < kMaxCities;
}

} // namespace

const char* acceptUpgradeCityRequest(const MsgIn& in) {
    const auto p = in.as<UpgradeCityMsg>();
    const auto city = static_cast<int16_t>(p.nCity);
    // Only the low byte of the message's level counts.
    const auto level = static_cast<int16_t>(p.nLevel & 0xFF);
    if (!cityInTable(city)) return "names no city";
    const CityRec& c = g.City[city];
    if (c.nLevel == 0 || level <= c.nLevel || level > kTopLevel)
        return "asks for no higher level of a standing city";
    const int16_t price = cityUpgradeCost(city, level);
    // A price below 1 means refusal; testing it first keeps a negative one from matching as a
    // large unsigned number.
    if (price < 1 || p.nPrice != static_cast<uint16_t>(price)) return "names another price than the city's";
    if (c.nOwner >= kPlayingSides || g.Side[c.nOwner].nGold < price) return "the owner cannot pay for it";
    return nullptr;
}

void msgUpgradeCity(int16_t city, int16_t level, int16_t price) {
    if (!cityInTable(city) || level < 1 || level > kTopLevel) return;
    discardMoveUndo();
    CityRec& c = g.City[city];
    // An owner outside the playing sides pays nothing.
    if (c.nOwner < kPlayingSides) msgAddGold(c.nOwner, static_cast<int16_t>(-price));
    c.nLevel = static_cast<uint8_t>(level);
    for (int corner = 0; corner < 4; ++corner)
        if (MapCell* cell = mapCellAt(c.nX + corner % 2, c.nY + corner / 2)) cityCellLevel.set(*cell, level);
    rebuildMapOccupancy();
    buildCityRefreshShown(city); // a higher level is no loss: the windows showing the city stay
}
