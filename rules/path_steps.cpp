/*
 * Works out what a path costs the selected stack step by step, and picks a cell beside a city.
 * buildStackPath runs a search from the leader's cell, lets calcPathStepMoves walk the steps left
 * in gPathRec, and packs the result into one array. findTileNextToCity runs no search: it reads
 * the distances left by the side's last one, so the caller must have searched first.
 */
#include "rules/path_steps.h"

#include <algorithm>

#include "rules/path_finding.h"
#include "rules/path_grids.h"
#include "rules/war_armies.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/selection.h"

namespace {

const ArmyRec* leaderOf(int side) {
    if (side < 0 || side >= kPlayingSides) return nullptr;
    const uint16_t leader = gSelection[side].nLeader;
    return leader >= 1 && leader < kMaxArmies ? &g.Army[leader] : nullptr;
}

} // namespace

int16_t calcStepMoveCost(int16_t side, int16_t x, int16_t y, uint16_t mode) {
    if (side < 0 || side >= kPlayingSides || !mapInBounds(x, y)) return 0;
    ensureTerrainGrids();
    // The skills are those of the side's last search, not of the current selection.
    return static_cast<int16_t>(
        gridStepCost(gMoveCostGrid[x][y], mode == kPathModeFlying, gPathRec[side].wSkills));
}

int16_t calcPathStepMoves(int16_t side, int16_t moves, uint8_t* costsOut, uint8_t* afloatOut) {
    const ArmyRec* leader = leaderOf(side);
    if (!leader) return 0;
    ensureTerrainGrids();
    const SelectionRec& sel = gSelection[side];
    const PathRec& path = gPathRec[side];
    // 0 is flying and stays so, 1 is aboard, 2 is on land.
    int afloat = path.nMode == kPathModeFlying ? 0 : ((sel.wMoveFlags & kMoveFlagAboard) ? 1 : 2);
    const int shipMoves = g.ArmyType[side][kExtraSlot].nMoves;
    const int landMoves = sel.nMaxMoves;
    bool toLand = false, toSea = false;
    int points = moves;
    int16_t x = leader->nX, y = leader->nY;
    int16_t count = 0;
    for (int i = 0; i < kPathSteps && path.bySteps[i] != kPathEnd; ++i) {
        if (!stepInDirection(&x, &y, path.bySteps[i])) break;
        const uint8_t medium = gMediumGrid[x][y] & kMediumBits;
        // The rescale waits for the step after the change, so the step that lands or embarks is
        // still paid in the old medium's points.
        if (toLand) points = rescaleMovePoints(points, landMoves, shipMoves);
        if (toSea) points = rescaleMovePoints(points, shipMoves, landMoves);
        toLand = toSea = false;
        // A shore cell has both bits and matches neither test, so the stack stays aboard or ashore
        // as it was.
        if (afloat == 1 && medium == kMediumLand) {
            toLand = true;
            afloat = 2;
        } else if (afloat == 2 && medium == kMediumWater) {
            toSea = true;
            afloat = 1;
        }
        points -= calcStepMoveCost(side, x, y, sel.nMoveMode);
        // Ending on exactly 0 is within the turn: 4 points over steps of 2, 2 and 1 give 2, 0 and
        // the beyond-turn mark, and a count of 2.
        if (costsOut && afloatOut) {
            costsOut[i] = points >= 0 ? static_cast<uint8_t>(points) : kStepCostBeyondTurn;
            afloatOut[i] = afloat == 1 ? 1 : 0;
        }
        if (points >= 0) ++count;
    }
    return count;
}

int16_t buildStackPath(int16_t side, uint16_t* out) {
    const ArmyRec* leader = leaderOf(side);
    if (!leader || !out) return 0;
    const SelectionRec& sel = gSelection[side];
    // A fresh search: a continued field depends on this machine's earlier searches, and whether a
    // path is found decides the armies' destinations on every machine alike.
    forgetPathSearches();
    if (!findPath(side, leader->nX, leader->nY, leader->nDestX, leader->nDestY, sel.wMoveFlags,
                  sel.nMoveMode))
        return 0;
    uint8_t costs[kPathSteps] = {};
    // Not read here, but calcPathStepMoves fills costs only when it gets both arrays.
    uint8_t afloat[kPathSteps] = {};
    out[0] = static_cast<uint16_t>(calcPathStepMoves(side, sel.nMovesLeft, costs, afloat));
    const uint8_t* steps = gPathRec[side].bySteps;
    int16_t x = leader->nX, y = leader->nY;
    int16_t n = 0;
    for (; n < kPathSteps && steps[n] != kPathEnd; ++n) {
        if (!stepInDirection(&x, &y, steps[n])) break;
        // Points left start at out[1] and x, y pairs at out[201]. The loop's bound of 200 steps
        // reaches out[600], so out needs 601 entries; those past the path's end are not written.
        out[1 + n] = costs[n] == kStepCostBeyondTurn ? kStepBeyondTurn : costs[n];
        out[201 + 2 * n] = static_cast<uint16_t>(x);
        out[202 + 2 * n] = static_cast<uint16_t>(y);
    }
    return n;
}

bool findTileNextToCity(int16_t city, int16_t* x, int16_t* y, int16_t* onWater, int16_t* cost, int16_t side) {
    if (city < 0 || city >= kMaxCities || city >= g.nCity) return false;
    ensureTerrainGrids();
    // The ring from the cell above the top-left cell, clockwise.
    static constexpr uint8_t kRing[12] = {0, 2, 2, 4, 4, 4, 6, 6, 6, 0, 0, 0};
    int cx = g.City[city].nX, cy = g.City[city].nY;
    int bestLand = 0, bestWater = 0;
    int landX = 0, landY = 0, waterX = 0, waterY = 0;
    for (uint8_t dir : kRing) {
        cx += kDirDx[dir];
        cy += kDirDy[dir];
        // The position has already moved on, so the ring continues correctly past cells off the
        // map.
        if (!mapInBounds(cx, cy)) continue;
        const int d = getPathDistance(side, static_cast<int16_t>(cx), static_cast<int16_t>(cy));
        if (d == 0) continue;
        // Shore cells count as land here. On equal distances the earlier cell of the ring stays.
        if (gMediumGrid[cx][cy] & kMediumLand) {
            if (bestLand == 0 || d < bestLand) {
                bestLand = d;
                landX = cx;
                landY = cy;
            }
        } else if (bestWater == 0 || d < bestWater) {
            bestWater = d;
            waterX = cx;
            waterY = cy;
        }
    }
    // Land wins however near the water is: land at distance 40 beats water at 12, and the cost
    // returned is 30 once the start's 10 is taken off.
    const bool land = bestLand != 0;
    if (!land && bestWater == 0) return false;
    if (x) *x = static_cast<int16_t>(land ? landX : waterX);
    if (y) *y = static_cast<int16_t>(land ? landY : waterY);
    if (onWater) *onWater = land ? 0 : 1;
    if (cost) *cost = static_cast<int16_t>((land ? bestLand : bestWater) - kPathStartCost);
    return true;
}
