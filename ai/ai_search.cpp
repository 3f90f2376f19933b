// City exposure, the SEARCH and NEUTRAL roles, and search armies: with the hidden-map option a city
// stays hidden from a side until it explored around it; searchers head for reachable unexplored
// cells with much unexplored land around them, away from the other searchers, and attack a hostile
// city on the way when the odds are good.
#include <algorithm>

#include "ai/ai_player.h"
#include "ai/ai_table_bounds.h"
#include "engine/dice.h"
#include "rules/message_senders.h"
#include "rules/path_finding.h"
#include "rules/path_steps.h"
#include "world/map_records.h"

using namespace ai_tables;

namespace {

// Keeps track of which cities a computer side has yet to discover, gives its cities the search and
// neutral roles from that, and steers its search armies. Exposure clears a city's hidden bit once
// a cell around it has been seen, and the role phase refreshes those bits before it reads them. A
// search army is selected first, because the scan works from the selected leader; the scan then
// floods distances and scores unexplored cells, near ones first and a wider area if that fails. A
// city worth attacking can replace the near search, and an army with nowhere to go is told to
// wait.
constexpr int16_t kNearRadius = 10;
constexpr int16_t kWideRadius = 40;
constexpr uint32_t kWideBudget = 100;
constexpr uint32_t kLeastNearBudget = 20;
constexpr int kCrowdReach = 15;
constexpr int kCrowdCap = 50;
constexpr int16_t kAttackOdds = 75;
constexpr int kNoValue = 10000;

bool seenBy(int x, int y, int side) {
    const MapCell* cell = mapCellAt(x, y);
    return cell && (cell->bySeenBy >> side & 1) != 0;
}

// Unexplored cells of the 5 x 5 block centred on (x, y), counting cells on the map only.
int unseenAround(int x, int y, int side) {
    int n = 0;
    // The result is at most 25. At the map's corner (0, 0) only 9 cells can count; without the
    // bounds test the cells off the map would pass as unseen.
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy)
            if (mapInBounds(x + dx, y + dy) && !seenBy(x + dx, y + dy, side)) ++n;
    return n;
}

} // namespace

int16_t aiCityAreaSeenBy(int16_t city, uint8_t side) {
    if (!hiddenMapOn()) return 1;
    if (!isCity(city) || side >= kPlayingSides) return 0;
    const CityRec& c = g.City[city];
    // Covers a 4 x 4 block: for a city at (10, 20), columns 9 to 12 and rows 19 to 22. One seen
    // cell is enough.
    for (int x = c.nX - 1; x <= c.nX + 2; ++x)
        for (int y = c.nY - 1; y <= c.nY + 2; ++y)
            if (seenBy(x, y, side)) return 1;
    return 0;
}

void aiExposeCity(int16_t city, int16_t side) {
    if (!isCity(city) || side < 0 || side >= kPlayingSides) return;
    // Only bit 0 is cleared and it is not set again here, so exposure goes one way; the other bits
    // of the byte are kept.
    if (aiCityAreaSeenBy(city, static_cast<uint8_t>(side)))
        g.AiSide[side].bCityHidden[city] = static_cast<uint8_t>(g.AiSide[side].bCityHidden[city] & ~1u);
}

// Reads and writes only what every machine holds alike, so the Sage's visit can run it everywhere.
void aiExposeHiddenCities(int16_t side) {
    if (!hiddenMapOn() || side < 0 || side >= kPlayingSides) return;
    for (int c = cityCount() - 1; c >= 0; --c)
        if (g.AiSide[side].bCityHidden[c] & 1) aiExposeCity(static_cast<int16_t>(c), side);
}

void aiNeutralCitiesPhase() {
    if (!sidePlayed()) return;
    const int side = gAiCurSide;
    AiSideRec& rec = g.AiSide[side];
    const bool hidden = hiddenMapOn();
    // Must come before the links are examined, or cities discovered since the last refresh would
    // still count as hidden and draw searchers.
    if (hidden) aiExposeHiddenCities(gAiCurSide);
    int neutral = 0, own = 0;
    for (int c = 0; c < cityCount(); ++c) {
        if (g.City[c].nLevel == 0) continue;
        if (g.City[c].nOwner == kNeutralSide) ++neutral;
        if (g.City[c].nOwner == side) ++own;
    }
    // Neutral cities are wanted when the side has more than 5 cities or fewer than there are
    // neutral ones: 4 own against 3 neutral gives false, 6 against 0 gives true.
    const bool takeNeutrals = own > 5 || own < neutral;
    for (int c = cityCount() - 1; c >= 0; --c) {
        if (g.City[c].nOwner != side || rec.nCityRole[c] >= AI_ROLE_FLYER) continue;
        int hiddenLinks = 0, weakLinks = 0;
        for (int k = 0; k < kAiCityLinks; ++k) {
            const int t = linkedCity(c, k);
            if (t < 0 || !aiIsLinkUsable(static_cast<int16_t>(c), static_cast<int16_t>(k))) continue;
            // The hidden test comes first, so a neutral city not yet discovered counts as
            // something to search for, not as a known target.
            if (hidden && (rec.bCityHidden[t] & 1))
                ++hiddenLinks;
            else if (g.City[t].nOwner == kNeutralSide && takeNeutrals)
                ++weakLinks;
        }
        // One hidden link outranks any number of neutral ones. It replaces any role below
        // AI_ROLE_FLYER, while the neutral role is given only to a city whose role is below
        // AI_ROLE_ACTIVE.
        if (hiddenLinks > 0)
            rec.nCityRole[c] = AI_ROLE_SEARCH;
        else if (weakLinks > 0 && rec.nCityRole[c] < AI_ROLE_ACTIVE)
            rec.nCityRole[c] = AI_ROLE_NEUTRAL;
    }
}

int16_t aiSearchCrowding(int16_t x, int16_t y) {
    if (!sidePlayed()) return 0;
    int crowding = 0;
    for (int a = 1; a < armyCount(); ++a) {
        const ArmyRec& army = g.Army[a];
        if (!armyInUse(army) || int(armySide(army)) != gAiCurSide || army.aiTask != AI_TASK_SEARCH) continue;
        const int d = tileDistance(x, y, army.nX, army.nY);
        // Each searcher weighs more the closer it is: at distance 5 it adds 2 * (15 - 5) = 20, at
        // 15 or beyond nothing.
        if (d < kCrowdReach) crowding += 2 * (kCrowdReach - d);
    }
    return static_cast<int16_t>(std::min(crowding, int(INT16_MAX)));
}

// An army without a home city counts its own cell as home: it searches outward from where it
// stands, and the home term keeps the scale it has for the other searchers.
int16_t scanSearchMap(int16_t army, int16_t* x, int16_t* y, uint16_t wide) {
    if (!sidePlayed() || army < 1 || army >= kMaxArmies) return 0;
    const int side = gAiCurSide;
    const uint16_t leaderIndex = gSelection[side].nLeader;
    if (leaderIndex == 0 || leaderIndex >= kMaxArmies) return 0;
    const ArmyRec& leader = g.Army[leaderIndex];
    const int home = g.Army[army].nHomeCity;
    const int homeX = isCity(home) ? g.City[home].nX : leader.nX;
    const int homeY = isCity(home) ? g.City[home].nY : leader.nY;
    const int r = wide ? kWideRadius : kNearRadius;
    // The near budget is twice the leader's full moves but at least 20: 8 moves give 20, 14 give
    // 28. The flood must precede the loop, which reads its distances.
    aiFloodFromStack(wide ? kWideBudget : std::max<uint32_t>(2u * armyMaxMoves(leader), kLeastNearBudget));

    int best = 0;
    for (int cx = leader.nX - r; cx < leader.nX + r; ++cx)
        for (int cy = leader.nY - r; cy < leader.nY + r; ++cy) {
            if (!mapInBounds(cx, cy) || seenBy(cx, cy, side)) continue;
            if (getPathDistance(static_cast<int16_t>(side), static_cast<int16_t>(cx),
                                static_cast<int16_t>(cy)) == 0)
                continue;
            const int unseen = unseenAround(cx, cy, side);
            // The cell itself is unseen and already counts as 1, so this asks for at least one
            // more unexplored cell around it.
            if (unseen < 2) continue;
            const auto cx16 = static_cast<int16_t>(cx), cy16 = static_cast<int16_t>(cy);
            // Distance from the leader, distance from home and unexplored land raise the value;
            // other searchers lower it. At 6 cells from the leader, 9 from home, with 20 unseen
            // cells and crowding 30, it is 12 + 9 + 20 + 40 = 81 plus the roll. Capping the
            // crowding at 50 keeps its term from going negative.
            const int value =
                xRollDice(1, 10, 0) + 2 * tileDistance(cx16, cy16, leader.nX, leader.nY) + unseen +
                tileDistance(cx16, cy16, static_cast<int16_t>(homeX), static_cast<int16_t>(homeY)) +
                2 * (kCrowdCap - std::min<int>(aiSearchCrowding(cx16, cy16), kCrowdCap));
            // Ties keep the earlier cell. The outputs are written only on an improvement, so they
            // stay untouched when 0 is returned.
            if (value <= best) continue;
            best = value;
            if (x) *x = cx16;
            if (y) *y = cy16;
        }
    return best > 0;
}

int16_t aiTestForAttackCity(int16_t army) {
    if (!sidePlayed() || army < 1 || army >= kMaxArmies) return 0;
    int target = -1, bestValue = kNoValue;
    for (int t = 0; t < cityCount(); ++t) {
        const CityRec& c = g.City[t];
        if (c.nLevel == 0 || c.nOwner == gAiCurSide || !aiIsHostile(c.nOwner)) continue;
        int16_t cx = 0, cy = 0, onWater = 0, ops = 0;
        if (!findTileNextToCity(static_cast<int16_t>(t), &cx, &cy, &onWater, &ops, gAiCurSide)) continue;
        const int16_t odds = aiWinPercent(static_cast<uint16_t>(c.nX), static_cast<uint16_t>(c.nY));
        if (odds < kAttackOdds) continue;
        // Lowest value wins, trading path cost against odds: ops 12 at 80 percent gives 32, ops 5
        // at 75 percent gives 30 and is preferred.
        const int value = ops - odds + 100;
        if (value < bestValue) {
            bestValue = value;
            target = t;
        }
    }
    if (target < 0) return 0;
    aiSetStackTask(AI_TASK_CITY_DIRECT, static_cast<uint8_t>(target), 0, 0);
    uint16_t x = static_cast<uint16_t>(g.City[target].nX), y = static_cast<uint16_t>(g.City[target].nY);
    // x and y start as the city's stored cell and are passed by address, so the stack heads for
    // the footprint tile chosen for the army's position.
    nearestFootprintTile(g.Army[army].nX, g.Army[army].nY, &x, &y);
    aiPlayStack(static_cast<int16_t>(x), static_cast<int16_t>(y), 0);
    return 1;
}

int16_t aiMoveSearchArmy(int16_t army, int16_t /*city*/, uint16_t wide) {
    int16_t x = 0, y = 0;
    if (!scanSearchMap(army, &x, &y, wide)) return 0;
    // Reached only when the near scan found a cell, so without one no attack is tried on this
    // pass. The wide pass skips the test.
    if (!wide && aiTestForAttackCity(army)) return 1;
    aiSetStackTask(AI_TASK_SEARCH, 0, 0, 0);
    aiPlayStack(x, y, 0);
    return 1;
}

void aiSearchWithArmy(int16_t army, int16_t city) {
    if (!sidePlayed() || army < 1 || army >= kMaxArmies) return;
    aiSelectArmy(static_cast<uint16_t>(army));
    // The wide scan runs only if the near one gave no order. Both read the leader from gSelection,
    // hence the selection just before.
    if (aiMoveSearchArmy(army, city, 0) || aiMoveSearchArmy(army, city, 1)) return;
    aiSetStackTask(AI_TASK_WAIT, 0, 0, 0);
    if (gSelection[gAiCurSide].nLeader != 0) postDeselectStack(gAiCurSide);
}
