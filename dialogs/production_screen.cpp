// What a city builds. The screen's window is not built yet: opening it shows its tutorial tips and
// opens nothing else, so the turn start goes on at once.
#include "dialogs/production_screen.h"

#include "dialogs/text_viewers.h"
#include "engine/debug_log.h"
#include "rules/new_army_stats.h"
#include "world/economy.h"
#include "world/game_state.h"
#include "world/state_queries.h"

bool productionOpen(int16_t x, int16_t y, int16_t) {
    const int16_t side = g.nCurSide;
    if (side < 0 || side >= kPlayingSides) return false;
    if (x >= 0 && y >= 0 && nearestCity(x, y, static_cast<uint16_t>(side), true) < 0) return false;
    productionShowTips();
    return false;
}

void productionShowTips() {
    if (!g.bTutorial) return;
    if (!(g.byTipShown[0] & 0x02)) {
        g.byTipShown[0] |= 0x02;
        tipWindowOpen("Production", "T_PROD0.TXT", 1, nullptr);
    }
    countCitiesPerSide();
    const int16_t side = g.nCurSide;
    if (side >= 0 && side < kPlayingSides && gSideCities[side] >= 2 && !(g.byTipShown[1] & 0x01)) {
        g.byTipShown[1] |= 0x01;
        tipWindowOpen("Production", "T_PROD1.TXT", 1, nullptr);
    }
}

bool cityBuildsSlot(int16_t city, int16_t slot) {
    if (city < 0 || city >= kMaxCities) return false;
    if (slot == -1) return true;
    const CityRec& c = g.City[city];
    for (int i = 0; i < c.nSlots && i < kCityProdSlots; ++i)
        if (c.nSlotType[i] == slot) return true;
    return false;
}

void msgCityProduction(int16_t city, int16_t slot) {
    if (slot < 0) slot = -1;
    if (!cityBuildsSlot(city, slot)) {
        xDebugLog(1, "production: city %d cannot build type slot %d", int{city}, int{slot});
        return;
    }
    CityRec& c = g.City[city];
    NewArmyStatsRec stats{};
    if (slot < 0 || !calcNewArmyStats(city, static_cast<int16_t>(c.nOwner), slot, &stats)) {
        c.nCurSlot = 0;
        c.nTurnsLeft = 0;
        return;
    }
    c.nCurSlot = static_cast<int8_t>(slot);
    c.nTurnsLeft = stats.nTurns;
}

void productionOnCityChanged(int16_t) {}
