// Landmasses: coastline points per edge of a region, the lines between them and the fill.
#include <cmath>

#include "setup/terrain_work.h"

namespace {
// Set by shapeLandmass for the region in hand and read by edgeEndPoint, so it must be set before
// any corner point is rolled.
TerrainRegion gClampRegion{0, 0, 0, 0};

// Coast cells are ordinary land at this stage. fillLandmass takes the land it finds in the region
// as the outline.
void makeLand(TerrainPoint p) {
    setTerrainClass(p.x, p.y, kClassLand);
}

// Taken from the whole map and not from the region, so a quarter of the map has the same inset as
// a full one: 8 cells for a width of 80.
int cornerInset() {
    return gTerrainWidth / 10;
}

int jitterWidth() {
    return gTerrainWork->nLandmasses == 0 ? gTerrainWidth / 6 : gTerrainWidth / 5;
}

// Walks from a to b, painting each cell it enters. The cell a itself is not painted here; the edge
// points were already made land when they were placed.
void drawWobblyLine(TerrainPoint a, TerrainPoint b) {
    TerrainPoint main = directionTowards(a, b);
    TerrainPoint cur = a;
    // Each step moves towards b at least every third roll; the cap only guards a broken state.
    for (int guard = 0; guard < kTerrainDrawCap; ++guard) {
        TerrainPoint d = directionTowards(cur, b);
        // Within two cells the walk stops wandering, so that it lands on b instead of circling it.
        if (chebyshevDistance(cur, b) < 3) {
            cur = cur + d;
        } else {
            const int r = rollTerrain(1, 3, 0);
            if (r == 1) {
                cur = cur + d;
            } else if (r == 2) {
                cur = cur + main;
            } else {
                d = turnDirection(d);
                cur = cur + d;
                // Keeping the turned heading makes a bend last: later rolls of 2 follow it and not
                // the original line.
                main = d;
            }
        }
        cur = clampToMap(cur);
        makeLand(cur);
        if (cur == b) return;
    }
}

// The heading is fixed at the start, so b is reached only along a row, a column or an exact
// diagonal. Any other pair ends at the map's edge, which is what stops the loop.
void stepStraight(TerrainPoint a, TerrainPoint b) {
    const TerrainPoint d = directionTowards(a, b);
    TerrainPoint cur = a;
    makeLand(cur);
    while (!(cur == b)) {
        cur = cur + d;
        if (cur.x < 0 || cur.y < 0 || cur.x >= gTerrainWidth || cur.y >= gTerrainHeight) return;
        makeLand(cur);
    }
}

// Sides are numbered round the map like the edges, so a difference of 0 is the same side, 2 the
// opposite one, and 1 or 3 a neighbour reached through the shared corner.
void drawBorderLine(TerrainPoint a, TerrainPoint b) {
    const int sa = borderSide(a);
    const int sb = borderSide(b);
    if (sa == sb) {
        stepStraight(a, b);
    } else if (std::abs(sa - sb) == 2) {
        drawWobblyLine(a, b);
    } else {
        // Corner i begins side i, so sides 1 and 2 meet at corner 2. Sides 3 and 0 wrap round and
        // meet at corner 0.
        const int corner = std::abs(sa - sb) == 3 ? 0 : std::max(sa, sb);
        const TerrainPoint c = gTerrainWork->corner[corner];
        stepStraight(a, c);
        stepStraight(b, c);
    }
}

void drawSegment(TerrainPoint a, TerrainPoint b) {
    if (borderSide(a) != -1 && borderSide(b) != -1) {
        drawBorderLine(a, b);
    } else {
        drawWobblyLine(a, b);
    }
}

// Compares as the division of integers in floating point does: x/0 is an infinity, 0/0 a NaN.
double cornerSlope(TerrainPoint p) {
    // The centre is the integer half of the map.
    const int cx = gTerrainWidth / 2;
    const int cy = gTerrainHeight / 2;
    // Horizontal distance over vertical: on an 80 x 80 map the point (10, 20) gives 30 / 20 = 1.5.
    return static_cast<double>(cx - p.x) / static_cast<double>(cy - p.y);
}

// The end of edge i and the start of the next edge lie near the same corner and are jittered
// apart, so they may come out in the wrong order round the coast. On an 80 x 80 map, (70, 5) gives
// about -0.86 and (75, 20) gives -1.75, so the first stays the end of the top edge. A NaN compares
// false and leaves the pair alone.
void orderCornerEnds() {
    TerrainWork& w = *gTerrainWork;
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        const double a = cornerSlope(w.edgeEnd[i]);
        const double b = cornerSlope(w.edgeStart[j]);
        if (a < b) std::swap(w.edgeEnd[i], w.edgeStart[j]);
    }
}

// Steps inwards from the corner before jittering: with an inset of 8, corner (79, 0) starts from
// (71, 8). It is called twice for each corner, and each call rolls its own point.
TerrainPoint edgeEndPoint(int corner) {
    TerrainWork& w = *gTerrainWork;
    const TerrainPoint p = w.corner[corner] + cornerInset() * w.cornerDir[corner];
    const TerrainPoint q = jitterPoint(p, jitterWidth(), w.nLandmasses == 0, gClampRegion);
    makeLand(q);
    return q;
}

void placeEdgePoints(int i) {
    TerrainWork& w = *gTerrainWork;
    const TerrainPoint start = w.edgeStart[i];
    const TerrainPoint end = w.edgeEnd[i];
    const int n = w.nEdgePoints[i];
    int count = 0;
    w.point[i][count++] = start;
    // With both ends on the border no points go between them, and drawSegment then follows the
    // border.
    if (borderSide(start) == -1 || borderSide(end) == -1) {
        // A distance of 40 with n = 5 gives steps of 10 and a jitter of 5. An n of 1 or less would
        // divide by zero or go negative, so the step is 0.
        const int step = n > 1 ? chebyshevDistance(end, start) / (n - 1) : 0;
        const int half = step / 2;
        for (;;) {
            const TerrainPoint d = directionTowards(w.point[i][count - 1], end);
            TerrainPoint p = w.point[i][count - 1] + step * d;
            p = jitterPoint(p, half, false, {-1, -1, -1, -1});
            makeLand(p);
            w.point[i][count++] = p;
            // Both count limits leave a slot for the end point added below. The test comes after
            // the placing, so at least one point is put in between.
            if (chebyshevDistance(end, p) < step || count >= n - 1 || count >= kTerrainMaxEdgePoints - 1)
                break;
        }
    }
    w.point[i][count++] = end;
    w.nPointCount[i] = static_cast<int16_t>(count);
}
} // namespace

// With several landmasses the corner points are held three cells inside the region, which helps
// keep neighbours apart; a region 40 wide leaves them 34.
void shapeLandmass(int x, int y, int w, int h) {
    TerrainWork& t = *gTerrainWork;
    gClampRegion = t.nLandmasses == 0 ? TerrainRegion{x, y, w, h} : TerrainRegion{x + 3, y + 3, w - 6, h - 6};
    t.corner[0] = {static_cast<int16_t>(x), static_cast<int16_t>(y)};
    t.corner[1] = {static_cast<int16_t>(x + w - 1), static_cast<int16_t>(y)};
    t.corner[2] = {static_cast<int16_t>(x + w - 1), static_cast<int16_t>(y + h - 1)};
    t.corner[3] = {static_cast<int16_t>(x), static_cast<int16_t>(y + h - 1)};
    for (int i = 0; i < 4; ++i) {
        t.edge[i][0] = t.corner[i];
        t.edge[i][1] = t.corner[(i + 1) % 4];
    }
    for (int i = 0; i < 4; ++i) {
        t.edgeStart[i] = edgeEndPoint(i);
        t.edgeEnd[i] = edgeEndPoint((i + 1) % 4);
    }
    // Has to come before placeEdgePoints, which copies the ends into the point lists.
    orderCornerEnds();
    for (int i = 0; i < 4; ++i) placeEdgePoints(i);
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k + 1 < t.nPointCount[i]; ++k) drawSegment(t.point[i][k], t.point[i][k + 1]);
        // Joins the edge to the next one round the corner. The outline must be closed, or the
        // outside marking would leak into the land.
        drawSegment(t.point[i][t.nPointCount[i] - 1], t.point[(i + 1) % 4][0]);
    }
    fillLandmass(x, y, w, h);
}

namespace {
// Marking starts from land on the map's border and spreads through the four straight neighbours
// only. A coast whose cells touch just at their corners therefore still holds it back.
bool isOutsideCoast(int x, int y) {
    const auto& c = gTerrainWork->byClass;
    const uint8_t own = c[x][y];
    if (own == kClassHills || own == kClassWater) return false;
    if (borderSide({static_cast<int16_t>(x), static_cast<int16_t>(y)}) != -1 && own == kClassLand)
        return true;
    if (x + 1 < gTerrainWidth && c[x + 1][y] == kClassFill) return true;
    if (x > 0 && c[x - 1][y] == kClassFill) return true;
    if (y + 1 < gTerrainHeight && c[x][y + 1] == kClassFill) return true;
    return y > 0 && c[x][y - 1] == kClassFill;
}

void sweepCell(int x, int y) {
    if (isOutsideCoast(x, y)) setTerrainClass(x, y, kClassFill);
}
} // namespace

// Decides land by elimination: whatever the outside marking cannot reach becomes land, so enclosed
// water does not survive.
void fillLandmass(int x, int y, int w, int h) {
    // The coastline is held as 3 while the outside is marked, and every sweep works in place.
    for (int i = x; i < x + w; ++i) {
        for (int j = y; j < y + h; ++j) {
            setTerrainClass(i, j, gTerrainWork->byClass[i][j] == kClassLand ? kClassHills : kClassLand);
        }
    }
    // A mark travels along a whole row or column within one sweep, and the four scan orders carry
    // it in each direction. An inlet too winding for two passes stays unmarked and ends as land.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = x; i < x + w; ++i) {
            for (int j = y; j < y + h; ++j) sweepCell(i, j);
        }
        for (int j = y; j < y + h; ++j) {
            for (int i = x; i < x + w; ++i) sweepCell(i, j);
        }
        for (int i = x + w - 1; i >= x; --i) {
            for (int j = y + h - 1; j >= y; --j) sweepCell(i, j);
        }
        for (int j = y + h - 1; j >= y; --j) {
            for (int i = x + w - 1; i >= x; --i) sweepCell(i, j);
        }
    }
    // The held coastline is not marked as outside, so it turns back into land here together with
    // the interior.
    for (int i = x; i < x + w; ++i) {
        for (int j = y; j < y + h; ++j) {
            setTerrainClass(i, j, gTerrainWork->byClass[i][j] == kClassFill ? kClassWater : kClassLand);
        }
    }
}
