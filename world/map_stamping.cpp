/*
 * Copies the city, ruin and site records of g onto their map cells. The bits of wCity are shared
 * between feature kinds, so the feature kind is set together with them. Cities are stamped first,
 * then ruins, then sites, and a later stamp on the same cell replaces the kind.
 * rebuildMapOccupancy follows once all stamps are in place.
 */
#include "world/map_stamping.h"

#include "world/game_state.h"
#include "world/map_records.h"
#include "world/state_queries.h"

void stampCityCells(int16_t city) {
    if (city < 0 || city >= kMaxCities) return;
    const CityRec& c = g.City[city];
    for (int corner = 0; corner < 4; ++corner) {
        // The city's position is its top left cell. Corners 0-3 add (0,0), (1,0), (0,1) and (1,1),
        // and a corner off the map is skipped.
        MapCell* cell = mapCellAt(c.nX + corner % 2, c.nY + corner / 2);
        if (!cell) continue;
        cellFeature.set(*cell, FEATURE_CITY);
        cityCellCorner.set(*cell, corner);
        cityCellOwner.set(*cell, c.nOwner);
        cityCellRazed.set(*cell, c.nLevel == 0);
        cityCellLevel.set(*cell, c.nLevel);
        cityCellSet.set(*cell, c.nCitySet);
        cellOwner.set(*cell, c.nOwner);
    }
}

int stampMapFeatures() {
    // Below, only site cells get their port mark written, so old marks elsewhere must be cleared
    // first.
    for (int y = 0; y < gMapHeader.nHeight; ++y)
        for (int x = 0; x < gMapHeader.nWidth; ++x)
            if (MapCell* cell = mapCellAt(x, y)) cellPort.set(*cell, 0);

    for (int16_t city = 0; city < g.nCity && city < kMaxCities; ++city) stampCityCells(city);

    for (int i = 0; i < g.nRuin && i < kMaxRuins; ++i) {
        const RuinRec& ruin = g.Ruin[i];
        MapCell* cell = mapCellAt(ruin.nX, ruin.nY);
        if (!cell) continue;
        cellFeature.set(*cell, FEATURE_RUIN);
        ruinCellKnownBy.set(*cell, ruin.byKnownBy);
        ruinCellExplored.set(*cell, 0);
        ruinCellType.set(*cell, ruin.nType);
    }

    for (int i = 0; i < g.nSite && i < kMaxSites; ++i) {
        const SiteRec& site = g.Site[i];
        MapCell* cell = mapCellAt(site.nX, site.nY);
        // The type indexes g.SiteType, so it is checked before that lookup.
        if (!cell || site.nType >= kSiteTypes) continue;
        const SiteTypeRec& type = g.SiteType[site.nType];
        cellFeature.set(*cell, FEATURE_SITE);
        siteCellType.set(*cell, site.nType);
        siteCellRazed.set(*cell, site.bRazed != 0);
        siteCellFlag4.set(*cell, type.bCellFlag4 != 0);
        siteCellFlag5.set(*cell, type.bCellFlag5 != 0);
        // A razed port site gets no port mark.
        cellPort.set(*cell, !site.bRazed && type.Bonus.nCode == BONUS_PORT);
    }

    rebuildMapOccupancy();
    return 1;
}
