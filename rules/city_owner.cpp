/*
 * Writes a city's new owner into its record and its four map cells, then has its production
 * rebuilt for that owner. Two handler tables, indexed by slot, carry the separate news of a
 * changed city or cell to the windows; setCityOwner itself makes no broadcast call.
 */
#include "rules/city_owner.h"

#include "dialogs/production_screen.h"
#include "rules/vectoring_window.h"
#include "world/city_production.h"
#include "world/game_state.h"
#include "world/map_records.h"

namespace {

// Production and vectoring are wired from the start; a null slot is skipped until a window
// installs its handler.
CityChangedFn gCityChanged[kCityChangedSlots] = {productionOnCityChanged, nullptr, vectoringOnCityChanged,
                                                 nullptr, nullptr};
TileChangedFn gTileChanged[kTileChangedSlots] = {};

} // namespace

void setCityOwner(int16_t city, int16_t side) {
    if (city < 0 || city >= kMaxCities || side < 0 || side >= kSides) return;
    CityRec& c = g.City[city];
    c.nOwner = static_cast<uint8_t>(side);
    for (int corner = 0; corner < 4; ++corner) {
        // The city covers a 2 by 2 block from nX, nY: corner 3 gives offsets 1, 1.
        MapCell* cell = mapCellAt(c.nX + corner % 2, c.nY + corner / 2);
        if (!cell) continue;
        cellOwner.set(*cell, side);
        cellFeature.set(*cell, FEATURE_CITY);
        cityCellCorner.set(*cell, corner);
        cityCellOwner.set(*cell, side);
        // Level 0 marks a razed city.
        cityCellRazed.set(*cell, c.nLevel == 0);
        cityCellLevel.set(*cell, c.nLevel);
        cityCellSet.set(*cell, c.nCitySet);
    }
    rebuildCityProduction(city, side);
}

void setCityChangedHandler(CityChangedSlot slot, CityChangedFn fn) {
    if (slot >= 0 && slot < kCityChangedSlots) gCityChanged[slot] = fn;
}

void setTileChangedHandler(TileChangedSlot slot, TileChangedFn fn) {
    if (slot >= 0 && slot < kTileChangedSlots) gTileChanged[slot] = fn;
}

void broadcastCityChanged(int16_t city) {
    for (CityChangedFn fn : gCityChanged)
        if (fn) fn(city);
}

void broadcastTileChanged(int16_t x, int16_t y) {
    for (TileChangedFn fn : gTileChanged)
        if (fn) fn(x, y);
}
