/*
 * Adds bridges and roads to a map whose cities, ruins and sites are already in g, since occupied()
 * keeps both off them. Bridges come first, so that they lie on the map when the path finder looks
 * for ways between cities. The steps it finds are painted as road cells, and a last pass joins,
 * thins and removes cells. The search needs game state of its own, so owners, armies, exploration
 * and port flags in g are overwritten on the way and not put back.
 */
#include "setup/random_roads.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "engine/dice.h"
#include "rules/path_finding.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/state_queries.h"
#include "world/terrain_files.h"

namespace {
constexpr unsigned kRoadFeature = 1;
constexpr unsigned kBridgeWestEast = 28;
constexpr unsigned kBridgeNorthSouth = 29;
constexpr int kMaxPathSteps = 200;
constexpr uint8_t kPathEnd = 255;

int roll(int count, int sides, int add) {
    return xRollDice(static_cast<int16_t>(count), static_cast<int16_t>(sides), static_cast<uint16_t>(add));
}

uint16_t category(const TerrainCategories& categories, int x, int y) {
    const MapCell* c = mapCellAt(x, y);
    return c == nullptr ? 0 : categories[std::min<unsigned>(cellTerrain(*c), kTerrainCategories - 1)];
}

bool occupied(int x, int y) {
    const auto cx = static_cast<int16_t>(x);
    const auto cy = static_cast<int16_t>(y);
    return ruinAt(cx, cy) >= 0 || siteAt(cx, cy) >= 0 || cityAt(cx, cy) >= 0;
}

bool isRoad(int x, int y) {
    const MapCell* c = mapCellAt(x, y);
    return c != nullptr && cellFeature(*c) == kRoadFeature;
}

bool isBridge(int x, int y) {
    const MapCell* c = mapCellAt(x, y);
    return c != nullptr && roadCellBridge(*c) != 0;
}

bool allOfCategory(const TerrainCategories& categories, int x0, int y0, int x1, int y1, uint16_t wanted) {
    for (int x = x0; x <= x1; ++x) {
        for (int y = y0; y <= y1; ++y) {
            if (category(categories, x, y) != wanted) return false;
        }
    }
    return true;
}

void makeBridge(int x, int y, unsigned tile) {
    MapCell* c = mapCellAt(x, y);
    if (c == nullptr) return;
    // A bridge cell carries the road feature too, so isRoad() is true for it and paintRoadCell
    // passes over it without losing its tile.
    cellFeature.set(*c, kRoadFeature);
    roadCellTileSet.set(*c, 0);
    roadCellBridge.set(*c, 1);
    roadCellTile.set(*c, tile);
}

void placeBridges(int n, const TerrainCategories& categories) {
    const int w = gMapHeader.nWidth;
    const int h = gMapHeader.nHeight;
    std::vector<std::array<int, 2>> placed;
    for (int k = 0; k < n; ++k) {
        bool found = false;
        for (int t = 0; t < 501 && !found; ++t) {
            // Rolls of 1 to 74 start at a random column, the rest at column 4, so that the whole
            // row is scanned now and then. The scan runs east to the first crossing that fits.
            const int x0 = roll(1, 100, 0) < 75 ? roll(1, w - 8, 4) : 4;
            const int y = roll(1, h - 8, 4);
            for (int x = x0; x < w - 4 && !found; ++x) {
                const bool near = std::any_of(placed.begin(), placed.end(), [&](const std::array<int, 2>& b) {
                    return std::max(std::abs(b[0] - x), std::abs(b[1] - y)) < 6;
                });
                if (near) continue;
                // A west-east bridge covers two cells. Those two and the cells directly above and
                // below them must be water, with category 3 at both ends. The other branch is the
                // same shape turned to run north-south.
                if (!occupied(x, y) && !occupied(x + 1, y) &&
                    allOfCategory(categories, x, y - 1, x + 1, y + 1, 1) &&
                    category(categories, x - 1, y) == 3 && category(categories, x + 2, y) == 3) {
                    makeBridge(x, y, kBridgeWestEast);
                    makeBridge(x + 1, y, kBridgeWestEast);
                    found = true;
                } else if (!occupied(x, y) && !occupied(x, y + 1) &&
                           allOfCategory(categories, x - 1, y, x + 1, y + 1, 1) &&
                           category(categories, x, y - 1) == 3 && category(categories, x, y + 2) == 3) {
                    makeBridge(x, y, kBridgeNorthSouth);
                    makeBridge(x, y + 1, kBridgeNorthSouth);
                    found = true;
                }
                if (found) placed.push_back({x, y});
            }
        }
        // Ends the whole pass, as 501 draws found no room for this bridge and the next would
        // search the same map.
        if (!found) return;
    }
}

void paintRoadCell(int x, int y, const TerrainCategories& categories) {
    MapCell* c = mapCellAt(x, y);
    if (c == nullptr || occupied(x, y) || isRoad(x, y) || category(categories, x, y) == 1) return;
    // Read before the cell is changed, because the terrain bits cleared below are what the
    // category is looked up from.
    const bool clear = category(categories, x, y) == 2;
    cellFeature.set(*c, kRoadFeature);
    c->wCity = static_cast<uint16_t>(c->wCity & ~0x3FFu);
    if (clear) c->wTerrain = static_cast<uint16_t>(c->wTerrain & ~0x3FFu);
}

void paintRoad(int x, int y, const uint8_t* steps, const TerrainCategories& categories) {
    // Directions run clockwise from north, with y growing downwards: step 3 leads from (10, 10) to
    // (11, 11).
    constexpr int kDir[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
    paintRoadCell(x, y, categories);
    for (int i = 0; i < kMaxPathSteps && steps != nullptr && steps[i] != kPathEnd; ++i) {
        const int d = steps[i] & 7;
        x += kDir[d][0];
        y += kDir[d][1];
        paintRoadCell(x, y, categories);
    }
}

bool roadBetween(int from, int to, const TerrainCategories& categories) {
    const CityRec& a = g.City[from];
    const CityRec& b = g.City[to];
    if (findPath(0, a.nX, a.nY, b.nX, b.nY, 32, 1) == 0) return false;
    paintRoad(a.nX, a.nY, getPathSteps(0), categories);
    return true;
}

// Makes the map open to side 0 for the path finder: no armies, every cell explored and every city
// its own. Occupancy is rebuilt and the path caches are dropped at the end, because both depend on
// the state changed before.
void prepareSearch() {
    g.nArmy = 0;
    g.Side[0].nController = 0;
    optHiddenMap.set(g.Options, 0);
    for (int y = 0; y < gMapHeader.nHeight; ++y) {
        for (int x = 0; x < gMapHeader.nWidth; ++x) {
            MapCell& c = *mapCellAt(x, y);
            cellOwner.set(c, 0);
            c.bySeenBy = 255;
            cellExplored.set(c, 1);
            cellViewExplored.set(c, 1);
            cellPort.set(c, 0);
        }
    }
    for (int i = 0; i < g.nSite; ++i) {
        if (g.Site[i].nType != 0) continue;
        if (MapCell* c = mapCellAt(g.Site[i].nX, g.Site[i].nY)) cellPort.set(*c, 1);
    }
    for (int i = 0; i < g.nCity; ++i) g.City[i].nOwner = 0;
    rebuildMapOccupancy();
    resetPathCaches();
}

void buildRoadNetwork(int hub, const TerrainCategories& categories) {
    prepareSearch();
    int roads = 0;
    for (int i = 0; i < g.nCity; ++i) {
        if (i == hub) continue;
        const CityRec& a = g.City[i];
        const CityRec& h = g.City[hub];
        // A path under the normal rules means the city already reaches the hub and needs no road.
        if (findPath(0, a.nX, a.nY, h.nX, h.nY, 32, 1) != 0) continue;
        // Joins the city to a random one of lower index, which this loop has already dealt with;
        // city 0 has none before it and goes to the hub.
        const int target = i == 0 ? hub : roll(1, i, -1);
        setPathAllTerrain(true);
        const bool found = roadBetween(i, target, categories);
        // Switched off at once, or the next city's test would find a way over any terrain and
        // build no road.
        setPathAllTerrain(false);
        roads += found ? 1 : 0;
    }
    // Fills up to one road for every six cities: with 40 cities and 2 roads built, 4 more are
    // tried. A negative number skips the loop, and a draw of the same city twice uses up its try.
    const int extra = g.nCity / 6 - roads;
    for (int k = 0; k < extra; ++k) {
        const int a = roll(1, g.nCity, -1);
        const int b = roll(1, g.nCity, -1);
        if (a == b) continue;
        resetPathCaches();
        roadBetween(a, b, categories);
    }
}

void joinCell(int x, int y, const TerrainCategories& categories, bool& done) {
    if (done || occupied(x, y) || category(categories, x, y) == 1) return;
    MapCell& c = *mapCellAt(x, y);
    cellFeature.set(c, kRoadFeature);
    roadCellTileSet.set(c, 0);
    roadCellTile.set(c, 0);
    done = true;
}

void tidyRoads(const TerrainCategories& categories) {
    const int w = gMapHeader.nWidth;
    const int h = gMapHeader.nHeight;
    for (int y = 0; y <= h - 2; ++y) {
        for (int x = 0; x <= w - 2; ++x) {
            const bool r0 = isRoad(x, y);
            const bool r1 = isRoad(x + 1, y);
            const bool r2 = isRoad(x, y + 1);
            const bool r3 = isRoad(x + 1, y + 1);
            bool done = false;
            // Two road cells touching only at a corner get one of the other two corners as a link.
            // The die picks which is tried first; the second is used only if the first is refused.
            if (r0 && r3 && !r1 && !r2) {
                const bool first = roll(1, 100, 0) < 50;
                joinCell(first ? x + 1 : x, first ? y : y + 1, categories, done);
                joinCell(first ? x : x + 1, first ? y + 1 : y, categories, done);
            } else if (!r0 && !r3 && r1 && r2) {
                const bool first = roll(1, 100, 0) < 50;
                joinCell(first ? x : x + 1, first ? y : y + 1, categories, done);
                joinCell(first ? x + 1 : x, first ? y + 1 : y, categories, done);
            }
        }
    }
    for (int y = 0; y <= h - 2; ++y) {
        for (int x = 0; x <= w - 2; ++x) {
            const bool all = isRoad(x, y) && isRoad(x + 1, y) && isRoad(x, y + 1) && isRoad(x + 1, y + 1);
            const bool bridge =
                isBridge(x, y) || isBridge(x + 1, y) || isBridge(x, y + 1) || isBridge(x + 1, y + 1);
            // Opens up solid two by two blocks by dropping the lower right cell. A solid three by
            // three block loses just its centre, since the blocks that follow all contain that
            // cell. Blocks with a bridge are left whole.
            if (all && !bridge) cellFeature.set(*mapCellAt(x + 1, y + 1), 0);
        }
    }
    for (int y = 1; y <= h - 2; ++y) {
        for (int x = 1; x <= w - 2; ++x) {
            // Drops a road cell with no road on its four straight sides; a diagonal neighbour does
            // not count. This runs after the thinning, which can leave such cells behind.
            if (!isRoad(x, y) || isBridge(x, y)) continue;
            if (!isRoad(x - 1, y) && !isRoad(x + 1, y) && !isRoad(x, y - 1) && !isRoad(x, y + 1)) {
                cellFeature.set(*mapCellAt(x, y), 0);
            }
        }
    }
}
} // namespace

void shapeRandomTerrain(const TerrainCategories& categories) {
    if (loadTerrainSet(false) == 0) return;
    placeBridges(std::min(gMapHeader.nHeight / 10, 20), categories);
    // With no city the hub is -1 and no road is searched.
    const int hub = roll(1, g.nCity, -1);
    if (g.nCity > 0 && hub >= 0) buildRoadNetwork(hub, categories);
    tidyRoads(categories);
}
