// Mountain and hill ranges between peaks, then passes and valleys cut through them.
#include <algorithm>

#include "setup/terrain_work.h"

namespace {
// There is no bounds check, so callers clamp the coordinates or test them first.
uint8_t& cls(int x, int y) {
    return gTerrainWork->byClass[x][y];
}

// A random map cell of the class; the capped search gives up on a map without one.
bool drawCellOfClass(uint8_t wanted, TerrainPoint& out) {
    for (int i = 0; i < kTerrainDrawCap; ++i) {
        // The -1 turns a die that starts at 1 into a column that starts at 0.
        const int x = rollTerrain(1, gTerrainWidth, -1);
        const int y = rollTerrain(1, gTerrainHeight, -1);
        if (cls(x, y) == wanted) {
            out = {static_cast<int16_t>(x), static_cast<int16_t>(y)};
            return true;
        }
    }
    return false;
}

// Changing the cell's class at once keeps later draws from choosing it again, since they accept
// only land. When no land is found the remaining peaks are dropped. Kind 2 is a mountain peak and
// kind 1 a hill peak.
void placePeaks(int count, uint8_t cellClass, uint16_t kind) {
    TerrainWork& w = *gTerrainWork;
    for (int i = 0; i < count && w.nPeakCount < kTerrainMaxPeaks; ++i) {
        TerrainPoint p{0, 0};
        if (!drawCellOfClass(kClassLand, p)) return;
        setTerrainClass(p.x, p.y, cellClass);
        w.peak[w.nPeakCount++] = {p.x, p.y, kind, 0, {0, 0, 0}};
    }
}

TerrainPoint peakAt(int i) {
    return {gTerrainWork->peak[i].x, gTerrainWork->peak[i].y};
}

// Links each peak to its nearest others, closest first; on equal distances the lower index wins.
// Links go one way, so two peaks may name each other and have a ridge drawn twice.
void linkPeaks() {
    TerrainWork& w = *gTerrainWork;
    for (int i = 0; i < w.nPeakCount; ++i) {
        TerrainPeak& p = w.peak[i];
        const int rolled = p.nKind == 1 ? rollTerrain(1, 2, -1) : rollTerrain(1, 4, -1);
        // Limiting the links to the number of other peaks guarantees an untaken one for each link.
        // With three peaks a roll of 3 becomes 2.
        const int links = std::min(w.nPeakCount - 1, rolled);
        p.nLinks = static_cast<uint16_t>(links);
        for (int j = 0; j < links; ++j) {
            int best = 10000;
            int bestIndex = 0;
            for (int k = 0; k < w.nPeakCount; ++k) {
                if (k == i) continue;
                bool taken = false;
                for (int m = 0; m < j; ++m) taken = taken || p.link[m] == k;
                if (taken) continue;
                const int d = chebyshevDistance(peakAt(i), peakAt(k));
                if (d < best) {
                    best = d;
                    bestIndex = k;
                }
            }
            p.link[j] = static_cast<int16_t>(bestIndex);
        }
    }
}

void drawLoneRange(int i, uint8_t cellClass) {
    const TerrainPoint from = peakAt(i);
    const int dx = rollTerrain(1, 5, -10);
    const int dy = rollTerrain(1, 5, -10);
    // The target must be on the map because drawRidge clamps its position and would otherwise
    // never equal it, walking until the cap.
    const TerrainPoint to =
        clampToMap({static_cast<int16_t>(from.x + dx), static_cast<int16_t>(from.y + dy)});
    drawRidge(from, to, rollTerrain(1, 2, 1), cellClass);
}

void drawRanges() {
    TerrainWork& w = *gTerrainWork;
    for (int i = 0; i < w.nPeakCount; ++i) {
        const TerrainPeak& p = w.peak[i];
        if (p.nLinks == 0) {
            drawLoneRange(i, p.nKind == 2 ? kClassMountains : kClassHills);
            continue;
        }
        for (int j = 0; j < p.nLinks; ++j) {
            const int other = p.link[j];
            // Only a link between two hill peaks makes hills. A mountain at either end makes the
            // whole ridge mountains.
            if (p.nKind == 1 && w.peak[other].nKind == 1) {
                drawRidge(peakAt(i), peakAt(other), 3, kClassHills);
            } else {
                drawRidge(peakAt(i), peakAt(other), rollTerrain(1, 2, 1), kClassMountains);
            }
        }
    }
}

// Only land and hills are replaced, so a ridge leaves water as it is and a hill ridge does not
// lower mountains it crosses.
void paintRidgeCell(TerrainPoint p, uint8_t cellClass) {
    const TerrainPoint c = clampToMap(p);
    const uint8_t old = cls(c.x, c.y);
    if (old == kClassLand || old == kClassHills) setTerrainClass(c.x, c.y, cellClass);
}

bool onMap(int x, int y) {
    return x >= 0 && y >= 0 && x < gTerrainWidth && y < gTerrainHeight;
}

// Counts the four neighbours (y + 1, x + 1, x - 1, y - 1) of the class.
int countFour(int x, int y, uint8_t c) {
    // The map test comes first so that cls is not read outside the grid. A neighbour off the map
    // counts as none, so a border cell never reaches four.
    int n = 0;
    n += onMap(x, y + 1) && cls(x, y + 1) == c ? 1 : 0;
    n += onMap(x + 1, y) && cls(x + 1, y) == c ? 1 : 0;
    n += onMap(x - 1, y) && cls(x - 1, y) == c ? 1 : 0;
    n += onMap(x, y - 1) && cls(x, y - 1) == c ? 1 : 0;
    return n;
}

bool offBorder(int x, int y) {
    return x > 0 && y > 0 && x < gTerrainWidth - 1 && y < gTerrainHeight - 1;
}

// Works in place, so a cell changed here counts as a neighbour for the cells scanned after it and
// growth can run on within one scan. Border cells are left alone.
void growClass(uint8_t from, uint8_t neighbour) {
    for (int x = 0; x < gTerrainWidth; ++x) {
        for (int y = 0; y < gTerrainHeight; ++y) {
            if (offBorder(x, y) && cls(x, y) == from && countFour(x, y, neighbour) >= 3) {
                setTerrainClass(x, y, neighbour);
            }
        }
    }
}
} // namespace

void raiseMountains() {
    TerrainWork& w = *gTerrainWork;
    w.nPeakCount = 0;
    // Mountains are placed first, so when the peak list or the land runs out it is the hills that
    // are cut short.
    placePeaks(w.nMountains, kClassMountains, 2);
    placePeaks(w.nHills, kClassHills, 1);
    // A single peak stays one cell, without even the lone range.
    if (w.nPeakCount >= 2) {
        linkPeaks();
        drawRanges();
    }
    // Smoothing adds and removes mountains, so it has to finish before the hills are laid round
    // them.
    smoothMountains();
    ringMountainsWithHills();
}

// Wanders like a coastline but paints a band: each step colours the centre cell and, for widths 2
// and 3, cells on both sides of the heading. The starting cell is left to the caller, whose peaks
// are already painted.
void drawRidge(TerrainPoint from, TerrainPoint to, int width, uint8_t cellClass) {
    const TerrainWork& w = *gTerrainWork;
    TerrainPoint main = directionTowards(from, to);
    TerrainPoint cur = from;
    for (int guard = 0; guard < kTerrainDrawCap; ++guard) {
        TerrainPoint d = directionTowards(cur, to);
        TerrainPoint step = d;
        // The last two cells are walked directly so that the ridge meets its target.
        if (chebyshevDistance(cur, to) >= 3) {
            const int r = rollTerrain(1, 3, 0);
            if (r == 2) {
                step = main;
            } else if (r == 3) {
                d = turnDirection(d);
                main = d;
                step = d;
            }
        }
        cur = cur + step;
        const int s = dirIndex(step);
        TerrainPoint p1{0, 0};
        TerrainPoint q1{0, 0};
        // A step of no length has no direction index and so no sides.
        if (s >= 0) {
            // Two places on in dir8 is a quarter turn and six the opposite one: heading (1, 0) at
            // index 2 gives (0, 1) and (0, -1).
            p1 = w.dir8[(s + 2) % 8];
            q1 = w.dir8[(s + 6) % 8];
        }
        // The sides are taken from the position before clamping; paintRidgeCell clamps each of
        // them separately.
        const TerrainPoint sideP1 = cur + p1;
        const TerrainPoint sideQ1 = cur + q1;
        const TerrainPoint sideP2 = cur + 2 * p1;
        const TerrainPoint sideQ2 = cur + 2 * q1;
        cur = clampToMap(cur);
        paintRidgeCell(cur, cellClass);
        const bool reached = cur == to;
        if (s >= 0 && width == 2) {
            paintRidgeCell(sideP1, cellClass);
            paintRidgeCell(sideQ1, cellClass);
        } else if (s >= 0 && width == 3) {
            paintRidgeCell(sideP2, cellClass);
            paintRidgeCell(sideQ2, cellClass);
        }
        if (reached) return;
    }
}

void smoothMountains() {
    for (int x = 0; x < gTerrainWidth; ++x) {
        for (int y = 0; y < gTerrainHeight; ++y) {
            if (offBorder(x, y) && cls(x, y) == kClassLand) {
                if (countFour(x, y, kClassMountains) == 4) setTerrainClass(x, y, kClassMountains);
                if (countFour(x, y, kClassHills) == 4) setTerrainClass(x, y, kClassHills);
            }
            // The hill ring replaces whatever is not hills or mountains, water included, so
            // mountains at the shore are turned back to land before it runs.
            if (cls(x, y) == kClassMountains && touchesClass(x, y, kClassWater))
                setTerrainClass(x, y, kClassLand);
        }
    }
    // Starting at 1 and stopping one short keeps all four diagonal neighbours on the map.
    for (int x = 1; x < gTerrainWidth - 1; ++x) {
        for (int y = 1; y < gTerrainHeight - 1; ++y) {
            if (cls(x, y) != kClassMountains) continue;
            const bool ne = cls(x + 1, y - 1) == kClassMountains;
            const bool se = cls(x + 1, y + 1) == kClassMountains;
            const bool sw = cls(x - 1, y + 1) == kClassMountains;
            const bool nw = cls(x - 1, y - 1) == kClassMountains;
            // Thickens a thin diagonal line. With mountains at (4, 4), (5, 5) and (6, 6) and none
            // at the other two diagonals, the visit to (5, 5) adds (6, 4) on a roll of 1-5 or (4,
            // 6) otherwise.
            if (se && nw && !ne && !sw) {
                if (rollTerrain(1, 10, 0) < 6) {
                    setTerrainClass(x + 1, y - 1, kClassMountains);
                } else {
                    setTerrainClass(x - 1, y + 1, kClassMountains);
                }
            } else if (sw && ne && !nw && !se) {
                if (rollTerrain(1, 10, 0) < 6) {
                    setTerrainClass(x - 1, y - 1, kClassMountains);
                } else {
                    setTerrainClass(x + 1, y + 1, kClassMountains);
                }
            }
        }
    }
}

// The scan order does not matter here: the test looks for mountains and the pass writes only
// hills.
void ringMountainsWithHills() {
    for (int x = 0; x < gTerrainWidth; ++x) {
        for (int y = 0; y < gTerrainHeight; ++y) {
            const uint8_t c = cls(x, y);
            if (c != kClassHills && c != kClassMountains && touchesClass(x, y, kClassMountains)) {
                setTerrainClass(x, y, kClassHills);
            }
        }
    }
}

// Walks a straight course between two random cells and lowers the heights it meets: mode 0 turns
// mountains into hills, mode 1 turns mountains and hills into land. A course that meets none
// changes nothing.
void cutPass(int mode) {
    const TerrainWork& w = *gTerrainWork;
    const int ax = rollTerrain(1, gTerrainWidth, -1);
    const int ay = rollTerrain(1, gTerrainHeight, -1);
    const int bx = rollTerrain(1, gTerrainWidth, -1);
    const int by = rollTerrain(1, gTerrainHeight, -1);
    const TerrainPoint b{static_cast<int16_t>(bx), static_cast<int16_t>(by)};
    TerrainPoint cur{static_cast<int16_t>(ax), static_cast<int16_t>(ay)};
    while (!(cur == b)) {
        const TerrainPoint d = directionTowards(cur, b);
        const int i = dirIndex(d);
        // One place either way in dir8 is an eighth of a turn, so the cut is a V opening forwards:
        // heading (1, 0) gives (1, 1) and (1, -1). The loop condition ensures a real heading, so
        // the index is valid.
        const TerrainPoint l = w.dir8[(i + 1) % 8];
        const TerrainPoint r = w.dir8[(i + 7) % 8];
        const uint8_t c = cls(cur.x, cur.y);
        // The class under the course alone decides whether all five cells are set.
        const bool cut = mode == 0 ? c == kClassMountains : (c == kClassMountains || c == kClassHills);
        if (cut) {
            const uint8_t to = mode == 0 ? kClassHills : kClassLand;
            for (const TerrainPoint p : {cur, cur + l, cur + r, cur + 2 * l, cur + 2 * r}) {
                const TerrainPoint q = clampToMap(p);
                setTerrainClass(q.x, q.y, to);
            }
        }
        cur = cur + d;
    }
}

void cutPassesAndValleys() {
    const TerrainWork& w = *gTerrainWork;
    for (int i = 0; i < w.nPasses; ++i) cutPass(0);
    for (int i = 0; i < w.nValleys; ++i) cutPass(1);
    // Closes the notches the cuts leave: a hill cell with mountains on three sides becomes
    // mountain again, then land among hills becomes hills.
    growClass(kClassHills, kClassMountains);
    growClass(kClassLand, kClassHills);
    // Valleys can leave land directly against mountains and the growth can add mountains, so the
    // ring is laid again last.
    ringMountainsWithHills();
}
