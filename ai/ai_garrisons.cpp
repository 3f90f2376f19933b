// A computer side's cities put in order: a garrison sized by the danger around the city, the
// armies arranged on the city's cells, and what does not fit sent away or disbanded.
//
// City cells from the top-left cell (x, y): main group (x, y), garrison (x, y + 1), the A-grade
// stack or the main group's overflow (x + 1, y); (x + 1, y + 1) stays empty. Every placement,
// transit and disband stamps the cells it leaves and enters again, on every machine.
#include <algorithm>

#include "ai/ai_player.h"
#include "rules/message_senders.h"
#include "world/economy.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/state_queries.h"
#include "world/turn_sequencer.h"

namespace {

constexpr int kCityListMax = 32;
constexpr int kValuableArmy = 8; // released armies worth more are sent back in, the others disbanded
constexpr int kMaxGarrison = 6;
constexpr int16_t kFarLink = 20;
constexpr uint8_t kLinkCostCap = 100;

// The city list of the clean-up in progress.
uint16_t gCityList[kCityListMax];
int gCityListCount = 0;

enum CityCell { CELL_MAIN, CELL_GARRISON, CELL_STACK, CELL_FOURTH, CELL_COUNT };

bool sideValid() {
    return gAiCurSide >= 0 && gAiCurSide < kPlayingSides;
}

int cityCount() {
    return g.nCity < 0 ? 0 : (g.nCity > kMaxCities ? kMaxCities : g.nCity);
}

int armyCount() {
    return g.nArmy < 0 ? 0 : (g.nArmy > kMaxArmies ? kMaxArmies : g.nArmy);
}

void cellOf(const CityRec& c, CityCell which, int16_t* x, int16_t* y) {
    *x = static_cast<int16_t>(c.nX + (which == CELL_STACK || which == CELL_FOURTH ? 1 : 0));
    *y = static_cast<int16_t>(c.nY + (which == CELL_GARRISON || which == CELL_FOURTH ? 1 : 0));
}

bool onFootprint(const CityRec& c, int x, int y) {
    return x >= c.nX && x <= c.nX + 1 && y >= c.nY && y <= c.nY + 1;
}

bool isHero(uint16_t army) {
    return armySlot(g.Army[army]) == kHeroSlot;
}

// Only an ally's armies may stand in another side's city (a city that changed hands under them);
// any other foreign army there is a leftover.
bool mayStayInCity(const ArmyRec& a) {
    const unsigned side = armySide(a);
    return side < unsigned(kPlayingSides) && g.Diplomacy[gAiCurSide].nState[side] == DIPLO_ALLIED;
}

bool cellHoldsForeignArmy(int16_t x, int16_t y) {
    for (int i = 1; i < armyCount(); ++i) {
        const ArmyRec& a = g.Army[i];
        if (armyInUse(a) && a.nX == x && a.nY == y && armySide(a) != unsigned(gAiCurSide)) return true;
    }
    return false;
}

int liveThreats(int16_t side) {
    int threats = 0;
    for (int s = 0; s < kPlayingSides; ++s) {
        if (s == side || !g.Side[s].bAlive) continue;
        const DiplomacyRec& row = g.Diplomacy[s];
        if (row.nState[side] == DIPLO_WAR || row.nProposal[side] != 0) ++threats;
    }
    return threats;
}

// Moves up to `limit` of the listed armies that pass `take`, in list order, onto the cell.
template <typename Take>
void placeOnCell(int16_t city, int16_t x, int16_t y, int limit, Take take) {
    uint16_t list[kCityListMax];
    const int n = gCityListCount;
    std::copy(gCityList, gCityList + n, list);
    int placed = 0;
    for (int k = 0; k < n && placed < limit; ++k) {
        if (!take(list[k])) continue;
        aiPlaceArmy(static_cast<int16_t>(list[k]), AI_TASK_NULL, x, y, static_cast<int8_t>(city));
        aiTakeFromGarrisonList(static_cast<int16_t>(list[k]));
        ++placed;
    }
}

} // namespace

void aiCleanUpCities() {
    if (!sideValid()) return;
    computeGoldIncome();
    computeGoldUpkeep();
    for (int c = cityCount() - 1; c >= 0; --c)
        if (g.City[c].nOwner == gAiCurSide && g.City[c].nLevel != 0) cleanUpCity(static_cast<int16_t>(c), 0);
}

void cleanUpCity(int16_t city, uint16_t) {
    if (!sideValid() || city < 0 || city >= cityCount()) return;
    const CityRec& c = g.City[city];
    const int limit = std::clamp<int>(g.Side[gAiCurSide].nStackMax, 0, kStackMembers);

    gCityListCount = 0;
    int16_t lastHero = 0; // the last hero met takes the items lying in the city
    bool anyAGrade = false;
    for (int16_t i = static_cast<int16_t>(armyCount() - 1); i > 0; --i) {
        const ArmyRec& a = g.Army[i];
        if (!armyInUse(a) || !onFootprint(c, a.nX, a.nY)) continue;
        if (armySide(a) != unsigned(gAiCurSide)) {
            if (!mayStayInCity(a)) aiDisbandArmy(i);
            continue;
        }
        anyAGrade = anyAGrade || aiIsInAGradeStack(i);
        if (a.aiTask == AI_TASK_CITY_MOVE && a.aiTaskArg[0] == city) aiClearTask(static_cast<uint16_t>(i));
        if (gCityListCount >= kCityListMax) {
            aiDisbandArmy(i);
            continue;
        }
        gCityList[gCityListCount++] = static_cast<uint16_t>(i);
        if (armySlot(a) == kHeroSlot) lastHero = i;
    }
    if (lastHero) aiHeroTakeCityItems(city, lastHero);

    // A cell an ally's army holds takes none of the side's armies.
    int room[CELL_COUNT] = {};
    int16_t x[CELL_COUNT], y[CELL_COUNT];
    for (int k = 0; k < CELL_COUNT; ++k) {
        cellOf(c, static_cast<CityCell>(k), &x[k], &y[k]);
        room[k] = k == CELL_FOURTH || cellHoldsForeignArmy(x[k], y[k]) ? 0 : limit;
    }

    int garrison = aiGarrisonSize(city);
    aiOrderGarrisonList(static_cast<int16_t>(garrison));
    const auto aGrade = [](uint16_t a) { return aiIsInAGradeStack(static_cast<int16_t>(a)); };
    if (anyAGrade) placeOnCell(city, x[CELL_STACK], y[CELL_STACK], room[CELL_STACK], aGrade);
    garrison = std::min(garrison, room[CELL_GARRISON]);
    placeOnCell(city, x[CELL_GARRISON], y[CELL_GARRISON], garrison, [](uint16_t a) { return !isHero(a); });
    const auto any = [](uint16_t) { return true; };
    placeOnCell(city, x[CELL_MAIN], y[CELL_MAIN], room[CELL_MAIN], any);
    if (!anyAGrade) placeOnCell(city, x[CELL_STACK], y[CELL_STACK], room[CELL_STACK], any);

    while (gCityListCount > 0) {
        const int16_t army = static_cast<int16_t>(gCityList[0]);
        aiTakeFromGarrisonList(army);
        aiReleaseArmy(army, city);
    }
    for (int k = 0; k < CELL_COUNT; ++k) restampCell(x[k], y[k]);
}

int16_t aiGarrisonSize(int16_t city) {
    if (!sideValid() || city < 0 || city >= cityCount()) return 0;
    const CityRec& c = g.City[city];
    const SideRec& side = g.Side[gAiCurSide];
    const AiSideRec& rec = g.AiSide[gAiCurSide];
    const int16_t turn = gTurnSequencer.turnNumber();

    const int base = side.nController == 0 ? 2 : 0;
    const bool fresh = turn > 5 && rec.nRoleTurns[city] == 0;
    const bool poor = gSideIncome[gAiCurSide] - 50 < gSideUpkeep[gAiCurSide];
    uint16_t other = 0;
    const uint16_t war = aiNearestEnemyArmy(c.nX, c.nY, &other);
    const int threats = liveThreats(gAiCurSide);
    const bool farOff = war >= 16 && other >= 11;
    if (farOff && (threats == 0 || turn < 5)) return static_cast<int16_t>(base);
    if (fresh) return static_cast<int16_t>(base + 2);

    int near = 1, far = 0;
    for (const CityLinkRec& link : gCityLink[city]) {
        if (link.nCity >= cityCount()) continue;
        const CityRec& t = g.City[link.nCity];
        const uint8_t d = std::min(link.Pass[0].cost, kLinkCostCap);
        if (t.nLevel == 0 || t.nOwner == gAiCurSide || t.nOwner >= kNeutralSide || !aiIsHostile(t.nOwner) ||
            d == 0)
            continue;
        if (d > kFarLink)
            ++far;
        else
            ++near;
    }
    int garrison = std::min({near + base + far / 4, kMaxGarrison, int(side.nStackMax)});
    if (garrison > 2 && (rec.nCityRole[city] == AI_ROLE_NEUTRAL || rec.nCityRole[city] == AI_ROLE_SEARCH))
        garrison = 2;
    if (poor) garrison = std::min(garrison, gAiEval.nOwnCities < 3 ? 1 : 3);
    return static_cast<int16_t>(garrison);
}

void aiPlaceArmy(int16_t army, int8_t task, int16_t x, int16_t y, int8_t home) {
    if (army < 1 || army >= kMaxArmies || !armyInUse(g.Army[army]) || !mapCellAt(x, y)) return;
    ArmyRec a = g.Army[army];
    const bool taskChanged = a.aiTask != uint8_t(task) ||
                             (task == AI_TASK_NULL && (a.aiTaskArg[0] || a.aiTaskArg[1] || a.aiTaskArg[2]));
    const bool changed = taskChanged || a.nX != x || a.nY != y || a.nHomeCity != home;
    if (!changed) return;
    a.aiTask = static_cast<uint8_t>(task);
    if (task == AI_TASK_NULL) a.aiTaskArg[0] = a.aiTaskArg[1] = a.aiTaskArg[2] = 0;
    a.nX = x;
    a.nY = y;
    a.nHomeCity = home;
    postArmyPlan(static_cast<uint16_t>(army), a);
}

// Heroes first; then the garrison, the `garrison` armies with the fewest moves left, slowest first;
// then the rest, fastest first, to lead the groups that leave. Ties keep the list's order (falling
// army number).
void aiOrderGarrisonList(int16_t garrison) {
    struct Entry {
        uint16_t army;
        int tier, key;
    };
    Entry e[kCityListMax];
    const int n = gCityListCount;
    for (int k = 0; k < n; ++k) {
        const uint16_t army = gCityList[k];
        const int moves = int(armyMovesLeft(g.Army[army]));
        e[k] = {army, isHero(army) ? 0 : 2, -moves};
    }
    // The slowest non-heroes outside the A-grade stack form the garrison.
    for (int taken = 0; taken < garrison; ++taken) {
        int slowest = -1;
        for (int k = 0; k < n; ++k)
            if (e[k].tier == 2 && !aiIsInAGradeStack(static_cast<int16_t>(e[k].army)) &&
                (slowest < 0 || -e[k].key < -e[slowest].key))
                slowest = k;
        if (slowest < 0) break;
        e[slowest].tier = 1;
        e[slowest].key = -e[slowest].key;
    }
    std::stable_sort(e, e + n, [](const Entry& a, const Entry& b) {
        return a.tier != b.tier ? a.tier < b.tier : a.key < b.key;
    });
    for (int k = 0; k < n; ++k) gCityList[k] = e[k].army;
}

void aiTakeFromGarrisonList(int16_t army) {
    for (int k = 0; k < gCityListCount; ++k) {
        if (gCityList[k] != uint16_t(army)) continue;
        std::copy(gCityList + k + 1, gCityList + gCityListCount, gCityList + k);
        --gCityListCount;
        return;
    }
}

// A hero takes only what lies on its own cell: it steps onto each city cell that holds an item
// first. A cell an ally's army holds is left alone.
void aiHeroTakeCityItems(int16_t city, int16_t hero) {
    if (city < 0 || city >= cityCount() || hero < 1 || hero >= kMaxArmies) return;
    const CityRec& c = g.City[city];
    const ArmyRec& h = g.Army[hero];
    if (!armyInUse(h) || !isHero(static_cast<uint16_t>(hero))) return;
    const auto heroIndex = static_cast<int16_t>(armyHeroIndex(h));
    for (int16_t i = 0; i < g.nItem && i < kMaxItems; ++i) {
        const ItemRec& it = g.Item[i];
        if (itemState(it) != ITEM_ON_MAP || !onFootprint(c, it.nX, it.nY)) continue;
        if (it.nX != h.nX || it.nY != h.nY) {
            if (cellHoldsForeignArmy(it.nX, it.nY)) continue;
            aiPlaceArmy(hero, static_cast<int8_t>(h.aiTask), it.nX, it.nY, h.nHomeCity);
            if (it.nX != h.nX || it.nY != h.nY) continue;
        }
        postTakeItemRequest(heroIndex, i);
    }
}

void aiReleaseArmy(int16_t army, int16_t city) {
    if (army < 1 || army >= kMaxArmies) return;
    const bool valuable = isHero(static_cast<uint16_t>(army)) ||
                          aiArmyTypeValue(static_cast<int16_t>(armySlot(g.Army[army])), 0) > kValuableArmy;
    if (valuable)
        aiVectorArmy(army, static_cast<uint16_t>(city));
    else
        aiDisbandArmy(army);
}

void aiDisbandArmy(int16_t army) {
    postAiDisbandArmy(army, 0);
}

void aiCleanUpCrowdedCities() {
    if (!sideValid()) return;
    for (int c = cityCount() - 1; c >= 0; --c) {
        const CityRec& city = g.City[c];
        if (city.nOwner != gAiCurSide || city.nLevel == 0) continue;
        const MapCell* fourth = mapCellAt(city.nX + 1, city.nY + 1);
        if (fourth && cellArmy(*fourth)) cleanUpCity(static_cast<int16_t>(c), 1);
    }
}
