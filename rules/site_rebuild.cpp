/*
 * Prices the rebuilding of a razed site, checks a request against that price and applies the
 * change. The check only reads the state; msgRebuildSite charges the price it is handed and does
 * not look again at the gold or the razed flag, so those tests belong before it.
 */
#include "rules/site_rebuild.h"

#include <algorithm>

#include "dialogs/build_city.h"
#include "mapscreen/move_undo.h"
#include "rules/message_table.h"
#include "world/economy.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/state_queries.h"

namespace {

constexpr int16_t kRebuildBase = 200;

bool siteInTable(int16_t site) {
    return site >= 0 && site < g.nSite && site < kMaxSites;
}

} // namespace

int16_t rebuildSitePrice(int16_t, int16_t side) {
    const int engineers = side >= 0 && side < kPlayingSides ? bestEngineerBonus(side) : 0;
    // Three points give 200 - 3 * 200 / 10 = 140; twelve would give -40, which is raised to 0.
    return static_cast<int16_t>(std::max(0, kRebuildBase - engineers * kRebuildBase / 10));
}

const char* acceptRebuildSiteRequest(const MsgIn& in) {
    const auto p = in.as<RebuildSiteMsg>();
    const auto site = static_cast<int16_t>(p.nSite);
    const auto side = static_cast<int16_t>(p.nSide);
    if (!siteInTable(site) || !g.Site[site].bRazed) return "names no razed site";
    if (side < 0 || side >= kPlayingSides) return "names no playing side";
    const int16_t price = rebuildSitePrice(site, side);
    if (p.nPrice != static_cast<uint16_t>(price)) return "names another price than the site's";
    if (g.Side[side].nGold < price) return "the side cannot pay for it";
    return nullptr;
}

void msgRebuildSite(int16_t site, int16_t price, int16_t side) {
    if (!siteInTable(site) || side < 0 || side >= kPlayingSides) return;
    discardMoveUndo();
    // A negative price is taken as 0, since negating it would add gold to the side.
    msgAddGold(side, static_cast<int16_t>(-std::max<int16_t>(price, 0)));
    SiteRec& s = g.Site[site];
    s.bRazed = 0;
    rebuildMapOccupancy();
    computeGoldIncome();
    if (MapCell* cell = mapCellAt(s.nX, s.nY)) siteCellRazed.set(*cell, 0);
}
