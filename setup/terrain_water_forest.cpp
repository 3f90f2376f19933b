// Rivers from the high ground to the sea, forest patches up to a share of the land, and marshes.
#include "setup/terrain_work.h"

namespace {
uint8_t& cls(int x, int y) {
    return gTerrainWork->byClass[x][y];
}

TerrainPoint randomCell() {
    // x is drawn before y, and the add of -1 turns a roll of 1..width into a column of 0..width -
    // 1. Swapping the two draws would change the map a seed gives.
    const int x = rollTerrain(1, gTerrainWidth, -1);
    const int y = rollTerrain(1, gTerrainHeight, -1);
    return {static_cast<int16_t>(x), static_cast<int16_t>(y)};
}

// Up to 200 draws, stopping at the first cell the test accepts; else the last draw.
template <typename Accept>
TerrainPoint drawRiverEnd(Accept accept) {
    TerrainPoint p{0, 0};
    for (int i = 0; i < 200; ++i) {
        p = randomCell();
        if (accept(cls(p.x, p.y))) break;
    }
    return p;
}

// The clamp lets callers pass bank cells that lie off the map; they land on the nearest border
// cell instead.
void makeWater(TerrainPoint p) {
    const TerrainPoint q = clampToMap(p);
    setTerrainClass(q.x, q.y, kClassWater);
}

bool isOpen(uint8_t c) {
    return c == kClassHills || c == kClassFill || c == kClassLand;
}

bool forestAt(int x, int y) {
    return gTerrainWork->byForest[x][y] != 0;
}

// Land and hills alone take trees. The tally counts paintings, not distinct cells, so a cell
// reached again by another arm counts again towards nForestTarget.
void paintForest(TerrainPoint p, bool counted) {
    const uint8_t c = cls(p.x, p.y);
    if (c != kClassLand && c != kClassHills) return;
    setTerrainForest(p.x, p.y);
    if (counted) ++gTerrainWork->nForestCount;
}

// The starting cell is left to the caller. A count of zero or less paints nothing, and at the
// border the clamp holds the walk on the map.
void walkForestSide(TerrainPoint from, TerrainPoint d, int count) {
    TerrainPoint p = from;
    for (int i = 0; i < count; ++i) {
        p = clampToMap(p + d);
        paintForest(p, true);
    }
}

// False when the seed search gives up (a map with no plain land).
bool plantForestPatch() {
    TerrainWork& w = *gTerrainWork;
    TerrainPoint seed{0, 0};
    bool found = false;
    for (int i = 0; i < kTerrainDrawCap && !found; ++i) {
        seed = randomCell();
        const uint8_t c = cls(seed.x, seed.y);
        if (c == kClassLand) {
            found = true;
        } else if (c == kClassHills) {
            // The result is dropped, but the roll moves the shared dice on; without it the draws
            // that follow would differ.
            rollTerrain(1, 4, 0);
        }
    }
    if (!found) return false;
    const bool small = rollTerrain(1, 100, 0) < 65;
    const int reach = small ? 4 : 6;
    const int base = small ? 2 : 4;
    int arm[8];
    for (int& a : arm) a = small ? rollTerrain(1, 8, 2) : rollTerrain(1, 10, 5);
    setTerrainForest(seed.x, seed.y);
    ++w.nForestCount;
    for (int k = 0; k < 8; ++k) {
        TerrainPoint pos = seed;
        for (int s = 1; s <= arm[k]; ++s) {
            // pos moves on even when paintForest refuses the cell, so an arm can cross a river and
            // plant trees beyond it.
            pos = clampToMap(pos + w.dir8[k]);
            paintForest(pos, true);
            // The side walks shrink towards the tip of the arm. In a small patch step 1 has m = 4,
            // so a and b are each 1d4 + 2, 3 to 6 cells; at step 6 m = 1, which gives a = 1 + 1 =
            // 2 and b = 1 + 0 = 1.
            const int m = reach - s / 2;
            const int a = rollTerrain(1, m, base - s / 4);
            const int b = rollTerrain(1, m, base - s / 3);
            // Offsets 2 and 6 are quarter turns to either hand only while dir8 lists its
            // directions in rotational order.
            walkForestSide(pos, w.dir8[(k + 2) % 8], a);
            walkForestSide(pos, w.dir8[(k + 6) % 8], b);
        }
    }
    return true;
}

// Water passes too, so the corner fill can mark a water cell; the last pass of smoothForests
// clears such marks inside the border.
bool forestCorner(uint8_t c) {
    return c == kClassHills || c == kClassWater || c == kClassLand;
}

// The passes skip the border because each cell looks at neighbours on both sides. They change the
// grid in place, so a cell filled early counts as forest for the cells scanned after it.
void smoothForests() {
    TerrainWork& w = *gTerrainWork;
    for (int x = 1; x < gTerrainWidth - 1; ++x) {
        for (int y = 1; y < gTerrainHeight - 1; ++y) {
            const uint8_t c = cls(x, y);
            if (c != kClassLand && c != kClassHills) continue;
            const int n = (forestAt(x, y + 1) ? 1 : 0) + (forestAt(x + 1, y) ? 1 : 0) +
                          (forestAt(x - 1, y) ? 1 : 0) + (forestAt(x, y - 1) ? 1 : 0);
            if (n >= 3) {
                setTerrainForest(x, y);
                ++w.nForestCount;
            }
        }
    }
    for (int x = 1; x < gTerrainWidth - 1; ++x) {
        for (int y = 1; y < gTerrainHeight - 1; ++y) {
            if (!forestAt(x, y)) continue;
            // Trees here and on two opposite corners form a diagonal, which is thickened by
            // filling one of the other two corners: a roll of 1 to 4 takes the first, 5 to 10 the
            // second. These cells are not added to nForestCount.
            if (forestAt(x + 1, y + 1) && forestAt(x - 1, y - 1) && forestCorner(cls(x + 1, y - 1)) &&
                forestCorner(cls(x - 1, y + 1))) {
                if (rollTerrain(1, 10, 0) < 5) {
                    setTerrainForest(x + 1, y - 1);
                } else {
                    setTerrainForest(x - 1, y + 1);
                }
            } else if (forestAt(x - 1, y + 1) && forestAt(x + 1, y - 1) && forestCorner(cls(x - 1, y - 1)) &&
                       forestCorner(cls(x + 1, y + 1))) {
                if (rollTerrain(1, 10, 0) < 5) {
                    setTerrainForest(x - 1, y - 1);
                } else {
                    setTerrainForest(x + 1, y + 1);
                }
            }
        }
    }
    for (int x = 1; x < gTerrainWidth - 1; ++x) {
        for (int y = 1; y < gTerrainHeight - 1; ++y) {
            if (cls(x, y) == kClassWater) w.byForest[x][y] = 0;
        }
    }
}

// With their neighbours, the four cells of the block cover the square from (x - 1, y - 1) to (x +
// 2, y + 2).
bool nearWater(int x, int y) {
    constexpr TerrainPoint kBlock[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (const TerrainPoint d : kBlock) {
        if (touchesClass(x + d.x, y + d.y, kClassWater)) return true;
    }
    return false;
}

void scatterMarsh(int cx, int cy) {
    const TerrainWork& w = *gTerrainWork;
    const int count = rollTerrain(1, 5, 3);
    for (int i = 0; i < count; ++i) {
        const int dx = w.dir8[rollTerrain(1, 8, -1)].x * rollTerrain(1, 3, 0);
        const int dy = w.dir8[rollTerrain(1, 8, -1)].y * rollTerrain(1, 3, 0);
        const TerrainPoint p = clampToMap({static_cast<int16_t>(cx + dx), static_cast<int16_t>(cy + dy)});
        if (cls(p.x, p.y) == kClassLand) setTerrainClass(p.x, p.y, kClassMarsh);
    }
}

void placeMarsh() {
    int refused = 0;
    bool tested = false;
    bool taken = false;
    TerrainPoint p{0, 0};
    for (int draws = 0; draws <= 20000 && !taken; ++draws) {
        const int x = rollTerrain(1, gTerrainWidth - 8, 4);
        const int y = rollTerrain(1, gTerrainHeight - 8, 4);
        p = {static_cast<int16_t>(x), static_cast<int16_t>(y)};
        if (cls(x, y) != kClassLand) continue;
        // The first four land cells away from water are refused, then the next land cell is taken
        // wherever it lies. Marshes so favour wet ground, yet an inland map still gets them.
        if (refused >= 4 || nearWater(x, y)) {
            taken = true;
        } else {
            tested = true;
            ++refused;
        }
    }
    if (!taken && !tested) return;
    setTerrainClass(p.x, p.y, kClassMarsh);
    constexpr TerrainPoint kCentres[5] = {{0, 0}, {1, 1}, {-1, -1}, {-1, 1}, {1, -1}};
    for (const TerrainPoint d : kCentres) {
        scatterMarsh(p.x + d.x, p.y + d.y);
    }
}
} // namespace

void carveRiver(bool wide) {
    const TerrainWork& w = *gTerrainWork;
    const TerrainPoint source =
        drawRiverEnd([](uint8_t c) { return c == kClassHills || c == kClassMountains; });
    const TerrainPoint mouth = drawRiverEnd([](uint8_t c) { return c == kClassWater; });
    if (source == mouth) return;
    TerrainPoint cur = source;
    bool waterAhead = false;
    for (int guard = 0; guard < kTerrainDrawCap; ++guard) {
        // The heading is worked out afresh at each step because the wobble moves the river off its
        // line. It is (0, 0), with index -1, once cur stands on the mouth.
        const TerrainPoint d = directionTowards(cur, mouth);
        const int i = dirIndex(d);
        if (i < 0) return;
        const TerrainPoint l = w.dir8[(i + 1) % 8];
        const TerrainPoint r = w.dir8[(i + 7) % 8];
        bool last = false;
        const TerrainPoint ahead = clampToMap(cur + d);
        if (cls(ahead.x, ahead.y) == kClassWater) {
            // waterAhead is never cleared: the first time water lies ahead the river goes on, and
            // the second time, even many steps later, it ends with this step.
            last = waterAhead;
            waterAhead = true;
        }
        makeWater(cur);
        makeWater(cur + l);
        makeWater(cur + r);
        if (wide) {
            makeWater(cur + 2 * l);
            makeWater(cur + 2 * r);
        }
        cur = cur + d;
        // Arrival is tested before the wobble, which could push cur off the mouth again and keep
        // the river running.
        if (cur == mouth) last = true;
        const int wobble = rollTerrain(1, 4, 0);
        if (wobble == 2) cur = cur + w.dir8[(i + 2) % 8];
        if (wobble == 3) cur = cur + w.dir8[(i + 6) % 8];
        cur = clampToMap(cur);
        if (last) return;
    }
}

void smoothWater() {
    for (int x = 1; x < gTerrainWidth - 1; ++x) {
        for (int y = 1; y < gTerrainHeight - 1; ++y) {
            const uint8_t c = cls(x, y);
            if (c != kClassLand && c != kClassHills && c != kClassMountains) continue;
            const int n = (cls(x, y + 1) == kClassWater ? 1 : 0) + (cls(x + 1, y) == kClassWater ? 1 : 0) +
                          (cls(x - 1, y) == kClassWater ? 1 : 0) + (cls(x, y - 1) == kClassWater ? 1 : 0);
            // A cell with water on three of its four sides floods at once and counts as water for
            // the cells scanned after it. Marsh is passed over by the class test above.
            if (n >= 3) setTerrainClass(x, y, kClassWater);
        }
    }
    for (int x = 1; x < gTerrainWidth - 1; ++x) {
        for (int y = 1; y < gTerrainHeight - 1; ++y) {
            if (cls(x, y) != kClassWater) continue;
            const auto water = [](int cx, int cy) { return cls(cx, cy) == kClassWater; };
            if (water(x + 1, y + 1) && water(x - 1, y - 1) && isOpen(cls(x + 1, y - 1)) &&
                isOpen(cls(x - 1, y + 1))) {
                if (rollTerrain(1, 10, 0) < 5) {
                    setTerrainClass(x + 1, y - 1, kClassWater);
                } else {
                    setTerrainClass(x - 1, y + 1, kClassWater);
                }
            } else if (water(x - 1, y + 1) && water(x + 1, y - 1) && isOpen(cls(x - 1, y - 1)) &&
                       isOpen(cls(x + 1, y + 1))) {
                if (rollTerrain(1, 10, 0) < 5) {
                    setTerrainClass(x - 1, y - 1, kClassWater);
                } else {
                    setTerrainClass(x + 1, y + 1, kClassWater);
                }
            }
        }
    }
}

void carveRivers() {
    const TerrainWork& w = *gTerrainWork;
    // A mouth may be any water cell, so later rivers can run into earlier ones.
    for (int i = 0; i < w.nRivers; ++i) carveRiver(false);
    for (int i = 0; i < w.nWideRivers; ++i) carveRiver(true);
    smoothWater();
    // Rivers and smoothWater can both turn mountain cells into water, so the mountain steps come
    // after them.
    smoothMountains();
    ringMountainsWithHills();
    smoothWater();
}

void plantForests() {
    TerrainWork& w = *gTerrainWork;
    int n = 0;
    for (int x = 0; x < gTerrainWidth; ++x) {
        for (int y = 0; y < gTerrainHeight; ++y) {
            const uint8_t c = cls(x, y);
            n += c == kClassLand || c == kClassHills || c == kClassMountains ? 1 : 0;
        }
    }
    // Dividing first drops the odd cells: 5250 cells at 30 percent give 30 * 52 = 1560, and fewer
    // than 100 cells give no forest. Mountains count in the base although paintForest refuses
    // them.
    w.nForestTarget = static_cast<int16_t>(w.nForestPercent * (n / 100));
    w.nForestCount = 0;
    // Each patch that finds a seed adds at least one to the count, so the loop ends.
    while (w.nForestCount < w.nForestTarget) {
        if (!plantForestPatch()) return;
        smoothForests();
    }
}

void placeMarshes() {
    const int count = rollTerrain(1, 3, 0);
    for (int i = 0; i < count; ++i) placeMarsh();
}
