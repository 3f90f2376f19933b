/*
 * Answers questions about what stands where by scanning the tables in g from the start, and writes
 * the results of two such scans back into the map cells. Each scan bounds the table's stored count
 * with clampCount first. The nearest-record look-ups share nearestOf and differ in which records
 * they tell it to skip. rebuildMapOccupancy and restampCell derive a cell's owner and army mark
 * from cities first and armies second, so both must keep the same precedence. Army scans start at
 * index 1, which leaves 0 free to mean an empty entry in the list armiesAt fills.
 */
#include "world/state_queries.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "world/game_state.h"
#include "world/map_records.h"

namespace {

// A diagonal step counts the same as a straight one: from (2,3) to (5,4) the differences are 3 and
// 1, so the distance is 3.
int chebyshev(int x1, int y1, int x2, int y2) {
    const int dx = std::abs(x1 - x2);
    const int dy = std::abs(y1 - y2);
    return dx > dy ? dx : dy;
}

// A negative count gives an empty loop and one past the table stops at its last entry, so a bad
// stored count never drives an index outside the array.
int clampCount(int16_t count, int table) {
    return count < 0 ? 0 : (count > table ? table : count);
}

// The viewing side has explored the cell (off the map or no viewing side: not explored).
bool viewSideExplored(int x, int y) {
    const MapCell* cell = mapCellAt(x, y);
    // The side is checked before the shift below, because shifting by a negative amount is
    // undefined.
    if (!cell || g.nViewSide < 0 || g.nViewSide >= kPlayingSides) return false;
    return (cell->bySeenBy >> g.nViewSide) & 1;
}

// With visibleOnly false or the hidden map option off nothing is hidden, and the viewing side is
// not consulted at all.
bool hiddenCell(bool visibleOnly, int x, int y) {
    return visibleOnly && optHiddenMap(g.Options) && !viewSideExplored(x, y);
}

// nX and nY are the top-left cell of the block: a city at (4,6) covers columns 4-5 and rows 6-7.
bool coversCell(const CityRec& city, int x, int y) {
    return x >= city.nX && x <= city.nX + 1 && y >= city.nY && y <= city.nY + 1;
}

// Linear search in which `skip` drops candidates before their distance is measured. The strict
// comparison keeps the lowest index on a tie, and the starting value of 1000 means that only
// records nearer than that can be found.
template <typename Rec, typename Skip>
int16_t nearestOf(const Rec* table, int count, int x, int y, Skip skip) {
    int16_t best = -1;
    int bestDistance = 1000;
    for (int i = 0; i < count; ++i) {
        if (skip(table[i])) continue;
        const int d = chebyshev(x, y, table[i].nX, table[i].nY);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int16_t>(i);
        }
    }
    return best;
}

} // namespace

int16_t ruinAt(int16_t x, int16_t y) {
    for (int i = 0; i < clampCount(g.nRuin, kMaxRuins); ++i)
        if (g.Ruin[i].nX == x && g.Ruin[i].nY == y) return static_cast<int16_t>(i);
    return -1;
}

int16_t siteAt(int16_t x, int16_t y) {
    for (int i = 0; i < clampCount(g.nSite, kMaxSites); ++i)
        if (g.Site[i].nX == x && g.Site[i].nY == y) return static_cast<int16_t>(i);
    return -1;
}

int16_t findCityByName(const char* name) {
    if (!name) return -1;
    // The field may be full without a terminator, so both comparisons are bounded by its size. The
    // length test rejects a longer `name` that merely begins with the text of a full field, which
    // strncasecmp alone would accept.
    for (int i = 0; i < clampCount(g.nCity, kMaxCities); ++i)
        if (strncasecmp(g.City[i].szName, name, sizeof g.City[i].szName) == 0 &&
            std::strlen(name) <= strnlen(g.City[i].szName, sizeof g.City[i].szName))
            return static_cast<int16_t>(i);
    return -1;
}

int16_t cityAt(int16_t x, int16_t y) {
    for (int i = 0; i < clampCount(g.nCity, kMaxCities); ++i)
        if (coversCell(g.City[i], x, y)) return static_cast<int16_t>(i);
    return -1;
}

// Distance runs to the top-left cell, not to the closest cell of the block: for a city at (4,6),
// asking from (5,7) gives 1 although the city covers that cell.
int16_t nearestCity(int16_t x, int16_t y, uint16_t owner, bool visibleOnly) {
    return nearestOf(g.City, clampCount(g.nCity, kMaxCities), x, y, [&](const CityRec& c) {
        return (owner != kAnyOwner && c.nOwner != owner) || hiddenCell(visibleOnly, c.nX, c.nY);
    });
}

int16_t nearestRuin(int16_t x, int16_t y, bool visibleOnly) {
    return nearestOf(g.Ruin, clampCount(g.nRuin, kMaxRuins), x, y, [&](const RuinRec& r) {
        if (hiddenCell(visibleOnly, r.nX, r.nY)) return true;
        // Without a valid viewing side no ruin counts as known, so when ruins must be discovered a
        // visibleOnly search passes over all of them.
        const bool known =
            g.nViewSide >= 0 && g.nViewSide < kPlayingSides && ((r.byKnownBy >> g.nViewSide) & 1);
        return visibleOnly && optRuinsHidden(g.Options) && !known;
    });
}

int16_t nearestSite(int16_t x, int16_t y, bool visibleOnly) {
    return nearestOf(g.Site, clampCount(g.nSite, kMaxSites), x, y,
                     [&](const SiteRec& s) { return hiddenCell(visibleOnly, s.nX, s.nY); });
}

int16_t cityOfSite(int16_t site) {
    if (site < 0 || site >= clampCount(g.nSite, kMaxSites)) return -1;
    const SiteRec& s = g.Site[site];
    const MapCell* siteCell = mapCellAt(s.nX, s.nY);
    // Two minimums run side by side in one pass: the nearest standing city overall, and the
    // nearest whose cell has the same area as the site's cell.
    int16_t nearest = -1, nearestInArea = -1;
    int best = 1 << 30, bestInArea = 1 << 30;
    for (int i = 0; i < clampCount(g.nCity, kMaxCities); ++i) {
        const CityRec& c = g.City[i];
        if (c.nLevel == 0) continue;
        const int d = chebyshev(s.nX, s.nY, c.nX, c.nY);
        if (d < best) {
            best = d;
            nearest = static_cast<int16_t>(i);
        }
        const MapCell* cityCell = mapCellAt(c.nX, c.nY);
        // A site off the map has no cell and so no area; the in-area result then stays -1 and the
        // overall nearest is returned.
        if (siteCell && cityCell && cellArea(*cityCell) == cellArea(*siteCell) && d < bestInArea) {
            bestInArea = d;
            nearestInArea = static_cast<int16_t>(i);
        }
    }
    return nearestInArea >= 0 ? nearestInArea : nearest;
}

// The hero index is compared only for armies in the hero slot, so an army of another type with an
// equal value is not taken for the hero.
int16_t armyOfHero(int16_t hero) {
    if (hero < 0 || hero >= kMaxHeroes) return -1;
    for (int i = 1; i < clampCount(g.nArmy, kMaxArmies); ++i) {
        const ArmyRec& a = g.Army[i];
        if (armyInUse(a) && armySlot(a) == kHeroSlot && int(armyHeroIndex(a)) == hero)
            return static_cast<int16_t>(i);
    }
    return -1;
}

int16_t armiesAt(int16_t x, int16_t y, uint16_t* list) {
    // Cleared before the early return, so the caller gets zeros even for a cell off the map.
    if (list) std::memset(list, 0, 8 * sizeof *list);
    if (x < 0 || y < 0 || g.nArmy < 2) return 0;
    int16_t count = 0;
    for (int i = 1; i < clampCount(g.nArmy, kMaxArmies); ++i) {
        const ArmyRec& a = g.Army[i];
        if (!armyInUse(a) || a.nX != x || a.nY != y) continue;
        // Counting goes on after the list is full, so the return value can exceed 8; callers
        // walking the list must stop at 8.
        if (list && count < 8) list[count] = static_cast<uint16_t>(i);
        ++count;
    }
    return count;
}

int16_t findArmyTypeSlot(int16_t side, const char* name) {
    if (side < 0 || side >= kSides || !name) return -1;
    for (int slot = 0; slot < kArmyTypeSlots; ++slot) {
        const char* file = g.ArmyType[side][slot].szFile;
        // The length is measured within the field because it may lack a terminator. An empty
        // `name` finds the first slot whose field is empty.
        const std::size_t n = strnlen(file, sizeof g.ArmyType[side][slot].szFile);
        if (std::strlen(name) == n && std::memcmp(file, name, n) == 0) return static_cast<int16_t>(slot);
    }
    return -1;
}

uint16_t* sideArmyTypeOrder(int16_t side) {
    return side >= 0 && side < kSides ? g.Side[side].nArmyOrder : nullptr;
}

// The passes run in a fixed order: clear, cities, armies. An army standing in a city of another
// side overrides the owner of its own cell only; the block's other cells keep the city's owner.
void rebuildMapOccupancy() {
    for (int y = 0; y < gMapHeader.nHeight; ++y)
        for (int x = 0; x < gMapHeader.nWidth; ++x)
            if (MapCell* cell = mapCellAt(x, y)) {
                cellOwner.set(*cell, kNoOwner);
                cellArmy.set(*cell, 0);
            }
    for (int i = 0; i < clampCount(g.nCity, kMaxCities); ++i) {
        const CityRec& c = g.City[i];
        if (c.nLevel == 0) continue;
        // Bit 0 of k is the column and bit 1 the row, so k = 2 is the lower left cell.
        for (int k = 0; k < 4; ++k)
            if (MapCell* cell = mapCellAt(c.nX + (k & 1), c.nY + (k >> 1))) cellOwner.set(*cell, c.nOwner);
    }
    for (int i = 1; i < clampCount(g.nArmy, kMaxArmies); ++i) {
        const ArmyRec& a = g.Army[i];
        if (!armyInUse(a)) continue;
        if (MapCell* cell = mapCellAt(a.nX, a.nY)) {
            cellOwner.set(*cell, armySide(a));
            cellArmy.set(*cell, 1);
        }
    }
    for (int i = 0; i < clampCount(g.nRuin, kMaxRuins); ++i)
        if (MapCell* cell = mapCellAt(g.Ruin[i].nX, g.Ruin[i].nY))
            ruinCellKnownBy.set(*cell, g.Ruin[i].byKnownBy);
}

// Neither loop stops at a match, so the last matching record wins, as it does in
// rebuildMapOccupancy. Only this cell is written: after an army moves, the cell it left and the
// cell it entered each need a call.
void restampCell(int16_t x, int16_t y) {
    MapCell* cell = mapCellAt(x, y);
    if (!cell) return;
    unsigned owner = kNoOwner;
    unsigned army = 0;
    for (int i = 0; i < clampCount(g.nCity, kMaxCities); ++i) {
        const CityRec& c = g.City[i];
        if (c.nLevel != 0 && x >= c.nX && x <= c.nX + 1 && y >= c.nY && y <= c.nY + 1) owner = c.nOwner;
    }
    for (int i = 1; i < clampCount(g.nArmy, kMaxArmies); ++i) {
        const ArmyRec& a = g.Army[i];
        if (!armyInUse(a) || a.nX != x || a.nY != y) continue;
        owner = armySide(a);
        army = 1;
    }
    cellOwner.set(*cell, owner);
    cellArmy.set(*cell, army);
}
