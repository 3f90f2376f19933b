#include "rules/path_finding.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "rules/city_block_stamp.h"
#include "rules/path_grids.h"
#include "world/game_state.h"
#include "world/map_records.h"

PathRec gPathRec[8];

namespace {

constexpr int kEmbarkPenalty = 4;
constexpr int kSweepsAfterGoal = 8;
constexpr int kMaxFieldCost = 32000; // field values are i16

struct PathField {
    int16_t v[kMapMaxWidth][kMapMaxHeight];
};
std::unique_ptr<PathField> gField[8];

// What a field was filled under. A search continues a field only when everything that shapes it is
// the same: start, mode, skills, the hidden-map rule and the foreign goal city opened for it.
struct SearchKey {
    bool bSet = false;
    int16_t nX = 0, nY = 0;
    bool bFlying = false;
    uint16_t wSkills = 0;
    bool bHidden = false;
    int16_t nOpenCityX = -1, nOpenCityY = -1;
    bool operator==(const SearchKey&) const = default;
};
SearchKey gKey[8];
int gLastRadius[8];
bool bPathIgnoreHiddenMap = false;

bool validSide(int side) {
    return side >= 0 && side < kPlayingSides;
}

// Opens the foreign city around the goal to the side for one search: the owner bits of the city
// cells of the 3 x 3 block are set to the side and put back however the search ends.
class GoalCityOpener {
public:
    GoalCityOpener(int side, int gx, int gy) : bOpened(opens(side, gx, gy)), stamp(side, gx, gy, bOpened) {}
    bool opened() const { return bOpened; }

private:
    static bool opens(int side, int gx, int gy) {
        const MapCell* goal = mapCellAt(gx, gy);
        return goal && cellFeature(*goal) == FEATURE_CITY && int(cellOwner(*goal)) != side;
    }
    bool bOpened;
    CityBlockStamp stamp;
};

// Where the open cells are, per column: a sweep skips columns without any and the rows outside the
// column's range. Only cells that are not open are skipped, so the sweeps act exactly as full ones.
struct OpenColumns {
    int count[kMapMaxWidth];
    int lo[kMapMaxWidth];
    int hi[kMapMaxWidth];

    void clear() {
        std::fill(std::begin(count), std::end(count), 0);
        std::fill(std::begin(lo), std::end(lo), kMapMaxHeight);
        std::fill(std::begin(hi), std::end(hi), -1);
    }
    void open(int x, int y) {
        ++count[x];
        lo[x] = std::min(lo[x], y);
        hi[x] = std::max(hi[x], y);
    }
    void close(int x) {
        if (--count[x] > 0) return;
        lo[x] = kMapMaxHeight;
        hi[x] = -1;
    }
};

class Search {
public:
    Search(int side, int sx, int sy, int gx, int gy, int limit, uint16_t skills, bool flying, bool hidden,
           int penalty)
        : side(side), sx(sx), sy(sy), gx(gx), gy(gy), limit(limit), skills(skills), flying(flying),
          hidden(hidden), penalty(penalty), f(gField[side]->v), mask(flying ? gFlyMask : gWalkMask) {}

    // Continues the field from the radius after `lastRadius`, or starts it afresh (lastRadius < 0).
    void run(int lastRadius) {
        int radius = 1;
        open.clear();
        if (lastRadius >= 0) {
            radius = lastRadius + 1;
            for (int x = 0; x < kMapMaxWidth; ++x)
                for (int y = 0; y < kMapMaxHeight; ++y)
                    if (f[x][y] < 0) open.open(x, y);
            if (gx >= 0 && f[gx][gy] != 0) reached = true;
        } else {
            std::memset(f, 0, sizeof(PathField));
            f[sx][sy] = -kPathStartCost;
            open.open(sx, sy);
        }
        int further = reached ? kSweepsAfterGoal : -1;
        while (further != 0) {
            const bool wasReached = reached;
            if (!sweep(radius)) break;
            gLastRadius[side] = radius;
            ++radius;
            if (wasReached)
                --further;
            else if (reached)
                further = kSweepsAfterGoal;
        }
    }

private:
    int side, sx, sy, gx, gy, limit;
    uint16_t skills;
    bool flying, hidden;
    int penalty;
    int16_t (*f)[kMapMaxHeight];
    const uint8_t (*mask)[kMapMaxHeight];
    OpenColumns open;
    bool reached = false;

    bool exploredBySide(int x, int y) const {
        const MapCell* cell = mapCellAt(x, y);
        return cell && ((cell->bySeenBy >> side) & 1);
    }

    // An unexplored cell may be entered only next to explored ground.
    bool visibleEnough(int x, int y) const {
        if (exploredBySide(x, y)) return true;
        for (int d = 0; d < 8; ++d)
            if (((gFlyMask[x][y] >> d) & 1) && exploredBySide(x + kDirDx[d], y + kDirDy[d])) return true;
        return false;
    }

    bool foreignCity(int x, int y) const {
        if (!(gMoveCostGrid[x][y] & kGridCity)) return false;
        const MapCell* cell = mapCellAt(x, y);
        return cell && int(cellOwner(*cell)) != side;
    }

    void expand(int x, int y) {
        const int d = -f[x][y];
        f[x][y] = static_cast<int16_t>(d);
        open.close(x);
        if (x == gx && y == gy) reached = true;
        const uint8_t m = mask[x][y];
        const uint8_t medium = gMediumGrid[x][y] & kMediumBits;
        for (int dir = 7; dir >= 0; --dir) {
            if (!((m >> dir) & 1)) continue;
            const int nx = x + kDirDx[dir];
            const int ny = y + kDirDy[dir];
            if (hidden && !visibleEnough(nx, ny)) continue;
            if (foreignCity(nx, ny)) continue;
            int step = gridStepCost(gMoveCostGrid[nx][ny], flying, skills);
            if ((gMediumGrid[nx][ny] & kMediumBits) != medium) step += penalty;
            const int cost = d + step;
            if (cost > limit) continue;
            int16_t& to = f[nx][ny];
            if (to != 0 && std::abs(to) <= cost) continue;
            if (to >= 0) open.open(nx, ny);
            to = static_cast<int16_t>(-cost);
        }
    }

    // Expands one column's open cells in the row order of the sweep; the range is read again after
    // every expansion, which may open cells further along the column.
    bool sweepColumn(int x, int y0, int y1, bool down) {
        bool found = false;
        if (down) {
            for (int y = std::min(y1, open.hi[x]); y >= y0 && y >= open.lo[x]; --y)
                if (f[x][y] < 0) {
                    expand(x, y);
                    found = true;
                }
        } else {
            for (int y = std::max(y0, open.lo[x]); y <= y1 && y <= open.hi[x]; ++y)
                if (f[x][y] < 0) {
                    expand(x, y);
                    found = true;
                }
        }
        return found;
    }

    // The square of radius r: x from sx - r to sx + r - 1 and y likewise, clipped to the map; r mod 3
    // chooses the order (0 both ascending, 1 both descending, 2 x ascending and y descending).
    bool sweep(int r) {
        const int x0 = std::max(0, sx - r), x1 = std::min<int>(sx + r, gMapHeader.nWidth) - 1;
        const int y0 = std::max(0, sy - r), y1 = std::min<int>(sy + r, gMapHeader.nHeight) - 1;
        const int order = r % 3;
        bool found = false;
        if (order == 1) {
            for (int x = x1; x >= x0; --x)
                if (open.count[x] && sweepColumn(x, y0, y1, true)) found = true;
        } else {
            for (int x = x0; x <= x1; ++x)
                if (open.count[x] && sweepColumn(x, y0, y1, order == 2)) found = true;
        }
        return found;
    }
};

bool extractPath(int side, bool flying) {
    PathRec& p = gPathRec[side];
    std::memset(p.bySteps, kPathEnd, sizeof p.bySteps);
    if (!gField[side]) return false;
    const int16_t(*f)[kMapMaxHeight] = gField[side]->v;
    const uint8_t(*mask)[kMapMaxHeight] = flying ? gFlyMask : gWalkMask;
    const int sx = p.nStartX, sy = p.nStartY;
    int cx = p.nGoalX, cy = p.nGoalY;
    int best = std::abs(f[cx][cy]);
    // A start on class-4 terrain off road is closed to ground steps, yet the path must reach it.
    const bool startCheap = (gMoveCostGrid[sx][sy] & kGridCostMask) == 0;
    static constexpr int kOrder[8] = {0, 7, 1, 6, 2, 5, 3, 4};
    uint8_t back[kMaxPathLength];
    int n = 0;
    while (cx != sx || cy != sy) {
        const int heading = directionTowards(static_cast<int16_t>(cx), static_cast<int16_t>(cy),
                                             static_cast<int16_t>(sx), static_cast<int16_t>(sy));
        int bestDir = -1, bx = 0, by = 0;
        for (int k : kOrder) {
            const int dir = (heading + k) & 7;
            const int nx = cx + kDirDx[dir], ny = cy + kDirDy[dir];
            if (!mapInBounds(nx, ny)) continue;
            const bool toCheapStart = startCheap && nx == sx && ny == sy;
            if (!toCheapStart && !(((mask[cx][cy] >> dir) & 1) && f[nx][ny] != 0)) continue;
            const int value = std::abs(f[nx][ny]);
            if (value < best) {
                best = value;
                bestDir = dir;
                bx = nx;
                by = ny;
            }
        }
        if (bestDir < 0 || n >= kMaxPathLength) return false;
        back[n++] = static_cast<uint8_t>(bestDir);
        cx = bx;
        cy = by;
    }
    for (int i = 0; i < n; ++i) p.bySteps[i] = static_cast<uint8_t>((back[n - 1 - i] + 4) & 7);
    return true;
}

bool ensureField(int side) {
    if (!gField[side]) gField[side].reset(new (std::nothrow) PathField);
    return gField[side] != nullptr;
}

// Shared by both entry points; goalX < 0 for findReachable. False when no search ran.
bool runPathSearch(int side, int sx, int sy, int gx, int gy, int limit, uint16_t skills, uint16_t mode,
                   int penalty) {
    PathRec& p = gPathRec[side];
    p.nStartX = static_cast<int16_t>(sx);
    p.nStartY = static_cast<int16_t>(sy);
    p.nGoalX = static_cast<int16_t>(gx);
    p.nGoalY = static_cast<int16_t>(gy);
    p.nCostLimit = static_cast<uint16_t>(limit);
    p.wSkills = skills;
    p.nMode = mode;
    const bool flying = mode == kPathModeFlying;
    if (!mapInBounds(sx, sy) || (gx >= 0 && !mapInBounds(gx, gy))) return false;

    GoalCityOpener opener(side, gx, gy);
    ensureTerrainGrids();
    const bool hidden =
        optHiddenMap(g.Options) && g.Side[side].nController == kControllerPerson && !bPathIgnoreHiddenMap;
    if (!ensureField(side)) return false;

    SearchKey key;
    key.bSet = true;
    key.nX = static_cast<int16_t>(sx);
    key.nY = static_cast<int16_t>(sy);
    key.bFlying = flying;
    key.wSkills = skills;
    key.bHidden = hidden;
    if (opener.opened()) {
        key.nOpenCityX = static_cast<int16_t>(gx);
        key.nOpenCityY = static_cast<int16_t>(gy);
    }
    const bool resume = gKey[side] == key;
    gKey[side] = key;
    if (!resume) gLastRadius[side] = 0;
    Search(side, sx, sy, gx, gy, limit, skills, flying, hidden, penalty).run(resume ? gLastRadius[side] : -1);
    return true;
}

} // namespace

int16_t findPath(int16_t side, int16_t startX, int16_t startY, int16_t goalX, int16_t goalY,
                 uint16_t skillBits, uint16_t mode) {
    if (!validSide(side)) return 0;
    std::memset(gPathRec[side].bySteps, kPathEnd, sizeof gPathRec[side].bySteps);
    if (goalX < 0 || goalY < 0) return 0;
    if (!runPathSearch(side, startX, startY, goalX, goalY, kPathCostLimit, skillBits, mode, kEmbarkPenalty))
        return 0;
    return extractPath(side, mode == kPathModeFlying) ? 1 : 0;
}

int16_t findReachable(int16_t side, int16_t startX, int16_t startY, uint32_t budget, uint16_t skillBits,
                      uint16_t mode) {
    if (!validSide(side)) return 0;
    const int limit =
        static_cast<int>(std::min<uint32_t>(budget, kMaxFieldCost - kPathStartCost)) + kPathStartCost;
    gKey[side].bSet = false;
    runPathSearch(side, startX, startY, -1, -1, limit, skillBits, mode, 0);
    gKey[side].bSet = false;
    return 0;
}

const uint8_t* getPathSteps(int16_t side) {
    return validSide(side) ? gPathRec[side].bySteps : nullptr;
}

uint16_t getPathDistance(int16_t side, int16_t x, int16_t y) {
    if (!validSide(side) || !gField[side] || x < 0 || y < 0 || x >= kMapMaxWidth || y >= kMapMaxHeight)
        return 0;
    return static_cast<uint16_t>(std::abs(gField[side]->v[x][y]));
}

void setPathAllTerrain(bool on) {
    if (gridAllTerrain() == on) return;
    setGridAllTerrain(on);
    resetPathCaches();
}

void setPathIgnoreHiddenMap(bool on) {
    bPathIgnoreHiddenMap = on;
}

bool pathAllTerrain() {
    return gridAllTerrain();
}

void resetPathCaches() {
    invalidateTerrainGrids();
    forgetPathSearches();
}

void forgetPathSearches() {
    for (SearchKey& key : gKey) key.bSet = false;
}
