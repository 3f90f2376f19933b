// Rescue of idle armies: every army of the side standing idle outside a city is sent, as a task
// group, to the best of an own city under threat, a neutral city it can take or a foreign city it
// can take. A group that finds nothing waits until the next rescue phase.
#include <algorithm>

#include "ai/ai_player.h"
#include "ai/ai_table_bounds.h"
#include "rules/message_senders.h"
#include "rules/path_finding.h"
#include "rules/path_steps.h"
#include "world/map_records.h"

using namespace ai_tables;

namespace {

constexpr int16_t kNoCost = 10000;
constexpr int16_t kNearRadius = 20;
constexpr int16_t kFarRadius = 75;
constexpr uint32_t kFarBudget = 200;
constexpr int16_t kTakeOdds = 74; // a city to take needs better odds than this
constexpr int16_t kSureOdds = 95; // a foreign city beats a fair neutral one above this
constexpr int16_t kAttackRoleBonus = 10;

void clearTarget(RescueTargetRec& t) {
    t = RescueTargetRec{-1, kNoCost, 0, 0, 0};
}

// A city of another side: taken into the entry when the cell next to it is reached at a lower cost
// than the entry's and the side's stack wins there often enough.
void considerTarget(int16_t city, RescueTargetRec& entry) {
    int16_t x = 0, y = 0, onWater = 0, cost = 0;
    if (!findTileNextToCity(city, &x, &y, &onWater, &cost, gAiCurSide)) return;
    const int16_t odds =
        aiWinPercent(static_cast<uint16_t>(g.City[city].nX), static_cast<uint16_t>(g.City[city].nY));
    if (odds <= kTakeOdds || cost >= entry.nCost) return;
    entry = RescueTargetRec{city, cost, odds, x, y};
}

} // namespace

int16_t aiCityThreat(int16_t city) {
    if (!isCity(city) || !sidePlayed()) return 0;
    int16_t threat = 0;
    for (int k = 0; k < kAiCityLinks; ++k) {
        const int t = linkedCity(city, k);
        const int d = gCityLink[city][k].Pass[0].cost;
        if (t < 0 || g.City[t].nOwner == gAiCurSide || d == 0) continue;
        threat = static_cast<int16_t>(threat + (d < 12 ? 4 : d < 20 ? 3 : d < 30 ? 2 : 1));
    }
    return threat;
}

int16_t aiScanRescueTargets(int16_t x, int16_t y, RescueInfoRec* info, uint16_t extend) {
    if (!info) return 0;
    info->nOwnCity = -1;
    info->nOwnCost = kNoCost;
    clearTarget(info->Neutral);
    clearTarget(info->Foreign);
    if (!sidePlayed()) return 0;
    const int r = extend ? kFarRadius : kNearRadius;
    // The square of cells around (x, y), clipped to the map.
    const int x0 = std::max(x - r, 0), x1 = std::min(x + r, int(gMapHeader.nWidth));
    const int y0 = std::max(y - r, 0), y1 = std::min(y + r, int(gMapHeader.nHeight));
    for (int cx = x0; cx < x1; ++cx)
        for (int cy = y0; cy < y1; ++cy) {
            const int16_t city = cityAtTile(static_cast<uint16_t>(cx), static_cast<int16_t>(cy), false);
            if (city < 0) continue;
            const int owner = g.City[city].nOwner;
            if (owner == kNeutralSide) {
                considerTarget(city, info->Neutral);
                continue;
            }
            if (owner != gAiCurSide) {
                considerTarget(city, info->Foreign);
                continue;
            }
            const int d = getPathDistance(gAiCurSide, static_cast<int16_t>(cx), static_cast<int16_t>(cy));
            if (d == 0) continue;
            int cost = d - aiCityThreat(city);
            if (aiIsAttackRole(g.AiSide[gAiCurSide].nCityRole[city])) cost -= kAttackRoleBonus;
            cost = std::max(cost, 1);
            if (cost < info->nOwnCost) {
                info->nOwnCity = city;
                info->nOwnCost = static_cast<int16_t>(cost);
            }
        }
    return info->nOwnCity >= 0 || info->Neutral.nCity >= 0 || info->Foreign.nCity >= 0;
}

void aiMoveRescue(RescueInfoRec* info) {
    if (!info || !sidePlayed()) return;
    int score = 0;
    int16_t city = -1, x = 0, y = 0;
    bool own = false;
    if (isCity(info->Neutral.nCity)) {
        city = info->Neutral.nCity;
        x = info->Neutral.nX;
        y = info->Neutral.nY;
        score = 110 - info->Neutral.nCost;
    }
    if (isCity(info->Foreign.nCity) && score < (info->Foreign.nOdds > kSureOdds ? 100 : 5)) {
        city = info->Foreign.nCity;
        x = info->Foreign.nX;
        y = info->Foreign.nY;
    }
    if (isCity(info->nOwnCity) && score < 100 - info->nOwnCost) {
        city = info->nOwnCity;
        x = static_cast<int16_t>(g.City[city].nX + 1);
        y = static_cast<int16_t>(g.City[city].nY + 1);
        own = true;
    }
    if (city < 0 || !mapInBounds(x, y)) return;
    if (own)
        aiSetStackTask(AI_TASK_CITY_MOVE, static_cast<uint8_t>(city), 0, 0);
    else
        aiSetStackTask(AI_TASK_CITY_POINT, static_cast<uint8_t>(city), static_cast<uint8_t>(x),
                       static_cast<uint8_t>(y));
    aiPlayStack(x, y, 0);
}

void doInitialRescue() {
    if (!sidePlayed()) return;
    const int side = gAiCurSide;
    for (int a = 1; a < armyCount(); ++a)
        if (armyInUse(g.Army[a]) && int(armySide(g.Army[a])) == side && g.Army[a].aiTask == AI_TASK_WAIT)
            aiClearTask(static_cast<uint16_t>(a));

    for (int a = 1; a < armyCount(); ++a) {
        const ArmyRec& army = g.Army[a];
        if (!isOwnArmy(a, side) || army.aiTask != AI_TASK_NULL || aiIsInAGradeStack(static_cast<int16_t>(a)))
            continue;
        // Garrisons of standing cities are the clean-up's business.
        if (cityAtTile(static_cast<uint16_t>(army.nX), army.nY, false) >= 0) continue;
        const int16_t x = army.nX, y = army.nY;
        aiSelectTaskGroup(static_cast<int16_t>(a));
        const uint16_t leader = gSelection[side].nLeader;
        if (leader == 0 || leader >= kMaxArmies) continue;
        aiFloodFromStack(2u * armyMaxMoves(g.Army[leader]));
        RescueInfoRec info{};
        if (!aiScanRescueTargets(x, y, &info, 0)) {
            aiFloodFromStack(kFarBudget);
            aiScanRescueTargets(x, y, &info, 1);
        }
        // Wait, so that the rest of this loop passes over the group's members.
        aiSetStackTask(AI_TASK_WAIT, 0, 0, 0);
        aiMoveRescue(&info);
        aiDeselectStack();
        postAiProgress(1, 1, 50);
    }
}
