#include "tools/sim/economy_commands.h"

#include "dialogs/city_upgrade_price.h"
#include "engine/debug_log.h"
#include "rules/buy_production.h"
#include "rules/message_senders.h"
#include "rules/site_rebuild.h"
#include "rules/vectoring.h"
#include "world/game_state.h"

namespace dv3sim {

namespace {

int16_t gChosenCity[kPlayingSides] = {-1, -1, -1, -1, -1, -1, -1, -1};

// The side's chosen city when it still owns it, else -1 (with a line saying why).
int16_t chosenCity(int16_t side, const char* command) {
    const int16_t city = gChosenCity[side];
    if (city >= 0 && city < g.nCity && g.City[city].nOwner == side) return city;
    xDebugLog(0, "dv3-sim: %s for side %d: no city of the side chosen\n", command, side);
    return -1;
}

// city N: the city the next commands act on.
CommandResult chooseCity(int16_t side, long city) {
    gChosenCity[side] = city >= 0 && city < g.nCity ? static_cast<int16_t>(city) : -1;
    return CommandResult::Done;
}

// produce K: the city builds the type of its production slot K; -1 builds nothing.
CommandResult produce(int16_t side, long slot) {
    const int16_t city = chosenCity(side, "produce");
    if (city < 0) return CommandResult::Done;
    const CityRec& c = g.City[city];
    if (slot >= 0 && (slot >= c.nSlots || slot >= kCityProdSlots || !c.bProdFlag[slot])) {
        xDebugLog(0, "dv3-sim: produce %ld: city %d has no such slot\n", slot, city);
        return CommandResult::Done;
    }
    postCityProduction(city, slot < 0 ? -1 : static_cast<int16_t>(c.nSlotType[slot]));
    return CommandResult::Done;
}

// buy T: standard type T into the city's next free slot, or in place of the last of four.
CommandResult buy(int16_t side, long type) {
    const int16_t city = chosenCity(side, "buy");
    if (city < 0) return CommandResult::Done;
    buyProductionOpen(city);
    if (gBuySlot < 0) buyProductionChooseSlot(kCityProdSlots - 1);
    if (!buyTypeEnabled(static_cast<int16_t>(type))) {
        xDebugLog(0, "dv3-sim: buy %ld: not offered in city %d\n", type, city);
        return CommandResult::Done;
    }
    buyProductionChooseType(static_cast<int16_t>(type));
    buyProductionConfirm();
    return CommandResult::Done;
}

// vector C: the city's production goes to city C; -1 stops it.
CommandResult vectorCity(int16_t side, long target) {
    const int16_t city = chosenCity(side, "vector");
    if (city >= 0) postCityVector(city, static_cast<int16_t>(target));
    return CommandResult::Done;
}

// vectorstack C: the side's selected stack leaves its city for city C; -1 for the city's target.
CommandResult vectorStack(int16_t side, long target) {
    if (target < 0)
        postVectorStack(side);
    else
        postVectorStackTo(side, static_cast<int16_t>(target));
    return CommandResult::Done;
}

// upgrade L: the city is raised to level L at its price, as the build window asks.
CommandResult upgrade(int16_t side, long level) {
    const int16_t city = chosenCity(side, "upgrade");
    if (city < 0 || level < 2 || level > 3) return CommandResult::Done;
    const auto to = static_cast<int16_t>(level);
    postUpgradeCityRequest(city, to, cityUpgradeCost(city, to));
    return CommandResult::Done;
}

// razesite S: a stack of the side standing on site S razes it.
CommandResult razeSite(int16_t side, long site) {
    if (site >= 0 && site < g.nSite) postRazeSite(static_cast<int16_t>(site), side);
    return CommandResult::Done;
}

// rebuild S: the razed site S is rebuilt at the side's price, as the rebuild window asks.
CommandResult rebuild(int16_t side, long site) {
    if (site < 0 || site >= g.nSite) return CommandResult::Done;
    const auto s = static_cast<int16_t>(site);
    postRebuildSiteRequest(s, rebuildSitePrice(s, side), side);
    return CommandResult::Done;
}

} // namespace

std::vector<CommandKind> withEconomyCommands(std::vector<CommandKind> kinds) {
    kinds.push_back({"city", true, chooseCity});
    kinds.push_back({"produce", true, produce});
    kinds.push_back({"buy", true, buy});
    kinds.push_back({"vector", true, vectorCity});
    kinds.push_back({"vectorstack", true, vectorStack});
    kinds.push_back({"upgrade", true, upgrade});
    kinds.push_back({"razesite", true, razeSite});
    kinds.push_back({"rebuild", true, rebuild});
    return kinds;
}

} // namespace dv3sim
