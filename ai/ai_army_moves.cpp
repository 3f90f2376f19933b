// Carrying out the armies' tasks: the move phase, moving a selected stack through the rules (fighting
// what blocks its way), attacking the task's city on arrival, and razing or pillaging a city taken.

#include <algorithm>
#include <cstring>

#include "ai/ai_city_scan.h"
#include "ai/ai_player.h"
#include "engine/dice.h"
#include "rules/attack_requests.h"
#include "rules/city_capture.h"
#include "rules/hero_quest_event.h"
#include "rules/message_senders.h"
#include "rules/movement.h"
#include "rules/quest_progress.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/selection.h"
#include "world/state_queries.h"

namespace {

// Won battles against blockers in one aiPlayStack call; a won battle should always clear the way, so
// the bound only ends a stack that keeps meeting a blocked cell.
constexpr int kMaxBlockerFights = 16;
constexpr int kMoveProgressMax = 40;
constexpr int kQuestRazeCity = 8;

enum TaskStatus : int16_t {
    STATUS_MOVE = 0,
    STATUS_IN_CITY = 1,
    STATUS_OVER = 2,
    STATUS_NOW_OWN = 3,
    STATUS_LOST = 4,
    STATUS_RESOLVE = 5,
};

int armyCount() {
    return std::clamp<int>(g.nArmy, 0, kMaxArmies);
}

bool armyOfSide(int army) {
    return army > 0 && army < kMaxArmies && armyInUse(g.Army[army]) &&
           int(armySide(g.Army[army])) == gAiCurSide;
}

bool sameTask(const ArmyRec& a, const ArmyRec& b) {
    return a.aiTask == b.aiTask && std::memcmp(a.aiTaskArg, b.aiTaskArg, sizeof a.aiTaskArg) == 0;
}

// The side's selection is a stack it may move: a leader and members of the side, in use, together on
// a cell of the map.
bool selectionValid() {
    if (!aiPlayingSide()) return false;
    const SelectionRec& sel = gSelection[gAiCurSide];
    if (!armyOfSide(sel.nLeader) || sel.nCount == 0 || sel.nCount > kStackMembers) return false;
    const ArmyRec& leader = g.Army[sel.nLeader];
    if (!mapInBounds(leader.nX, leader.nY)) return false;
    for (int i = 0; i < sel.nCount; ++i) {
        const uint16_t m = sel.nArmy[i];
        if (!armyOfSide(m) || g.Army[m].nX != leader.nX || g.Army[m].nY != leader.nY) return false;
    }
    return true;
}

// Footprint cell i (0-3) of a city: top-left, top-right, bottom-right, bottom-left.
void footprintCell(const CityRec& c, int i, int16_t* x, int16_t* y) {
    *x = static_cast<int16_t>(c.nX + (i == 1 || i == 2 ? 1 : 0));
    *y = static_cast<int16_t>(c.nY + (i >= 2 ? 1 : 0));
}

int ownStandingCities() {
    int n = 0;
    for (int c = 0; c < aiCityCount(); ++c) n += aiCityOfSide(c);
    return n;
}

// Carries out a task status for the selected stack of army a.
void actOnStatus(int16_t a, int16_t status, int16_t x, int16_t y) {
    // A switch re-tasks the stack; its new status is carried out the same way, so a lost city whose
    // owner may no longer be attacked ends the task instead of being attacked.
    if (status == STATUS_NOW_OWN)
        status = aiSwitchToCityMove(a, &x, &y);
    else if (status == STATUS_LOST)
        status = aiSwitchToCityDirect(a, &x, &y);
    switch (status) {
    case STATUS_IN_CITY:
    case STATUS_OVER:
        aiSetStackTask(AI_TASK_NULL, 0, 0, 0);
        aiDeselectStack();
        return;
    case STATUS_RESOLVE:
        aiResolveCityTask();
        return;
    default:
        aiPlayStack(x, y, 0);
        return;
    }
}

} // namespace

void aiMoveArmies(uint16_t phase) {
    if (!aiPlayingSide()) return;
    for (int a = 1; a < armyCount(); ++a)
        if (armyOfSide(a)) armyAiMoved.set(g.Army[a], 0);

    for (int i = 1; i < armyCount(); ++i) {
        const auto a = static_cast<int16_t>(i);
        const ArmyRec& army = g.Army[a];
        if (!armyOfSide(a) || army.aiTask == AI_TASK_NULL) continue;
        if (armyAiMoved(army) || army.nX < 0 || army.nY < 0) continue;
        if (armyMaxMoves(army) > 8 && armyMovesLeft(army) < 5) continue;
        if (aiIsInAGradeStack(a)) continue;

        int16_t x = 0, y = 0, status = -1;
        switch (army.aiTask) {
        case AI_TASK_SEARCH:
            aiSearchWithArmy(a, 0);
            continue;
        case AI_TASK_CITY_POINT:
        case AI_TASK_CITY_DIRECT:
            status = aiCheckCityTarget(a, army.aiTask, &x, &y);
            break;
        case AI_TASK_CITY_MOVE:
            status = aiCheckCityMove(a, &x, &y);
            break;
        case AI_TASK_TO_POINT:
            aiSelectArmy(static_cast<uint16_t>(a));
            aiSetStackTask(AI_TASK_NULL, 0, 0, 0);
            aiDeselectStack();
            continue;
        case AI_TASK_GATHER:
            x = army.aiTaskArg[1];
            y = army.aiTaskArg[2];
            status = army.nX == x && army.nY == y ? STATUS_OVER : STATUS_MOVE;
            break;
        case AI_TASK_RUIN:
            aiContinueRuinStack(a);
            continue;
        default:
            break;
        }
        postAiProgress(1, 1, kMoveProgressMax);
        if (status < 0) continue;

        uint16_t list[kStackMembers] = {};
        const int16_t crowd = aiGatherTaskStack(a, x, y, list);
        if (crowd != 0 && status == STATUS_MOVE && (phase == 0 || tileDistance(army.nX, army.nY, x, y) < 5))
            continue; // the destination would overfill: wait
        aiSelectStack(list);
        actOnStatus(a, status, x, y);
    }
}

int16_t aiGatherTaskStack(int16_t army, int16_t x, int16_t y, uint16_t list[8]) {
    if (!list) return 0;
    std::fill(list, list + kStackMembers, uint16_t{0});
    if (!armyOfSide(army)) return 0;
    const ArmyRec& first = g.Army[army];
    list[0] = static_cast<uint16_t>(army);
    const bool onDestination = first.nX == x && first.nY == y;
    int n = 1, there = 0;
    for (int i = 1; i < armyCount(); ++i) {
        if (i == army || !armyOfSide(i)) continue;
        const ArmyRec& other = g.Army[i];
        if (!onDestination && other.nX == x && other.nY == y) {
            ++there;
        } else if (other.nX == first.nX && other.nY == first.nY && sameTask(other, first) &&
                   n < kStackMembers && !aiIsInAGradeStack(static_cast<int16_t>(i))) {
            list[n++] = static_cast<uint16_t>(i); // the A-grade stack's members move with their stack only
        }
    }
    int leastMax = 1000, leastLeft = 1000;
    for (int k = 0; k < n; ++k) {
        ArmyRec& member = g.Army[list[k]];
        leastMax = std::min<int>(leastMax, armyMaxMoves(member));
        leastLeft = std::min<int>(leastLeft, armyMovesLeft(member));
        armyAiMoved.set(member, 1);
    }
    if (leastMax > 8 && leastLeft < 5) return 0;
    const int total = n + there;
    return g.Side[gAiCurSide].nStackMax >= total ? 0 : static_cast<int16_t>(total);
}

int16_t aiCheckCityTarget(int16_t army, uint16_t task, int16_t* x, int16_t* y) {
    if (!x || !y || army <= 0 || army >= kMaxArmies || !aiPlayingSide()) return STATUS_OVER;
    const ArmyRec& a = g.Army[army];
    const int t = a.aiTaskArg[0];
    if (!aiCityInTable(t)) return STATUS_OVER; // a task byte naming no city
    const CityRec& c = g.City[t];
    const int here = cityAtTile(static_cast<uint16_t>(a.nX), a.nY, true);
    if (task == AI_TASK_CITY_DIRECT) {
        auto cx = static_cast<uint16_t>(c.nX), cy = static_cast<uint16_t>(c.nY);
        nearestFootprintTile(a.nX, a.nY, &cx, &cy);
        *x = static_cast<int16_t>(cx);
        *y = static_cast<int16_t>(cy);
    } else if (task == AI_TASK_CITY_POINT) {
        *x = a.aiTaskArg[1];
        *y = a.aiTaskArg[2];
    }
    if (c.nLevel == 0) return STATUS_OVER;
    if (task == AI_TASK_CITY_DIRECT && aiIsNextToCity(static_cast<int16_t>(t), a.nX, a.nY))
        return STATUS_RESOLVE;
    if (task == AI_TASK_CITY_POINT && a.nX == *x && a.nY == *y) return STATUS_RESOLVE;
    if (here == t) return STATUS_IN_CITY;
    // The side's own city is tested before attackability: the side never counts as attackable
    // itself, and a city it now holds is to be moved into.
    if (c.nOwner == gAiCurSide) return STATUS_NOW_OWN;
    if (!aiIsAttackableSide(c.nOwner)) return STATUS_OVER;
    return STATUS_MOVE;
}

int16_t aiCheckCityMove(int16_t army, int16_t* x, int16_t* y) {
    if (!x || !y || army <= 0 || army >= kMaxArmies || !aiPlayingSide()) return STATUS_OVER;
    const ArmyRec& a = g.Army[army];
    const int t = a.aiTaskArg[0];
    if (!aiCityInTable(t)) return STATUS_OVER;
    const CityRec& c = g.City[t];
    *x = static_cast<int16_t>(c.nX + 1);
    *y = static_cast<int16_t>(c.nY + 1);
    if (c.nLevel == 0) return STATUS_OVER;
    if (cityAtTile(static_cast<uint16_t>(a.nX), a.nY, true) == t) return STATUS_IN_CITY;
    if (c.nOwner != gAiCurSide) return STATUS_LOST;
    return STATUS_MOVE;
}

int16_t aiSwitchToCityMove(int16_t army, int16_t* x, int16_t* y) {
    if (army <= 0 || army >= kMaxArmies) return STATUS_OVER;
    aiSetStackTask(AI_TASK_CITY_MOVE, g.Army[army].aiTaskArg[0], 0, 0);
    return aiCheckCityMove(army, x, y);
}

int16_t aiSwitchToCityDirect(int16_t army, int16_t* x, int16_t* y) {
    if (army <= 0 || army >= kMaxArmies) return STATUS_OVER;
    aiSetStackTask(AI_TASK_CITY_DIRECT, g.Army[army].aiTaskArg[0], 0, 0);
    return aiCheckCityTarget(army, AI_TASK_CITY_DIRECT, x, y);
}

int16_t aiIsNextToCity(int16_t city, int16_t x, int16_t y) {
    if (!aiCityInTable(city)) return 0;
    for (int i = 0; i < 4; ++i) {
        int16_t cx = 0, cy = 0;
        footprintCell(g.City[city], i, &cx, &cy);
        if (tileDistance(cx, cy, x, y) == 1) return 1;
    }
    return 0;
}

int16_t aiPlayStack(int16_t x, int16_t y, uint16_t) {
    if (!mapInBounds(x, y)) return 0;
    // Only a stack of the side moves: a selection that failed leaves nothing to move.
    if (!selectionValid()) return 0;
    const int16_t side = gAiCurSide;
    const SelectionRec& sel = gSelection[side];
    for (int fights = 0; selectionValid(); ++fights) {
        const ArmyRec& leader = g.Army[sel.nLeader];
        const int16_t home = cityAt(leader.nX, leader.nY);
        uint16_t list[kStackMembers] = {};
        for (int i = 0; i < sel.nCount; ++i) {
            const uint16_t m = sel.nArmy[i];
            ArmyRec member = g.Army[m];
            member.nDestX = x;
            member.nDestY = y;
            if (home >= 0) member.nHomeCity = static_cast<int8_t>(home);
            postArmyPlan(m, member);
            list[i] = m;
        }
        postSetDestination(side, x, y);
        const uint16_t r = executeMove(side);
        // The rules' executeMove reports 1, 2, 5 or none; it has no separate code for a stop at a city.
        if (r == kMoveArrived) {
            aiResolveCityTask();
        } else if (r == kMoveEnemy) {
            if (fights < kMaxBlockerFights && aiAttackBlocker(list)) continue;
        } else if (r == kMoveBlocked) {
            if (sel.nLeader != 0 && sel.nMovesLeft > 0) aiResolveCityTask();
        }
        break;
    }
    if (gSelection[side].nLeader != 0) postDeselectStack(side);
    aiCleanUpCrowdedCities();
    return 1;
}

int16_t aiAttackBlocker(uint16_t list[8]) {
    if (!list || !aiPlayingSide()) return 0;
    int16_t x = -1, y = -1;
    getLastStepPosition(gAiCurSide, &x, &y);
    // A move passes over stacks it is not at war with, so the enemy it stopped at may lie further on
    // than the next cell: that one cannot be attacked from here.
    const uint16_t leader = gSelection[gAiCurSide].nLeader;
    if (!armyOfSide(leader) || tileDistance(g.Army[leader].nX, g.Army[leader].nY, x, y) != 1) return 0;
    if (executeAttack(gAiCurSide, x, y) != 1) return 0;
    uint16_t survivors[kStackMembers] = {};
    for (int i = 0; i < kStackMembers; ++i) {
        if (list[i] != 0 && !armyOfSide(list[i])) list[i] = 0;
        survivors[i] = list[i];
    }
    aiSelectStack(survivors);
    return 1;
}

void aiResolveCityTask() {
    if (!aiPlayingSide()) return;
    const SelectionRec& sel = gSelection[gAiCurSide];
    if (!armyOfSide(sel.nLeader)) return;
    const ArmyRec& leader = g.Army[sel.nLeader];
    // Only tasks 3-5 name a city in their first byte; other tasks' bytes are no city index.
    const uint8_t task = leader.aiTask;
    if (task != AI_TASK_CITY_POINT && task != AI_TASK_CITY_DIRECT && task != AI_TASK_CITY_MOVE) return;
    const int t = leader.aiTaskArg[0];
    if (!aiCityInTable(t)) return;
    const auto city = static_cast<int16_t>(t);
    if (g.City[t].nOwner != gAiCurSide && task != AI_TASK_CITY_MOVE) aiAttackCity(city, leader.nX, leader.nY);
    if (g.City[t].nOwner != gAiCurSide) return;
    if (const uint16_t hero = sel.nHeroArmy)
        postHeroQuestEvent(QUEST_EVENT_CITY_OCCUPIED, static_cast<int16_t>(hero), g.City[t].nX, g.City[t].nY,
                           city);
    aiSetStackTask(AI_TASK_NULL, 0, 0, 0);
    aiDeselectStack();
}

void aiAttackCity(int16_t city, int16_t x, int16_t y) {
    if (!aiPlayingSide() || !aiCityInTable(city)) return;
    const int16_t side = gAiCurSide;
    const CityRec& c = g.City[city];
    const auto owner = static_cast<int16_t>(c.nOwner);
    const uint16_t hero = gSelection[side].nHeroArmy;
    const bool heroInAStack = hero != 0 && aiIsInAGradeStack(static_cast<int16_t>(hero));

    int16_t ax = -1, ay = -1;
    for (int i = 0; i < 4 && ax < 0; ++i) {
        int16_t cx = 0, cy = 0;
        footprintCell(c, i, &cx, &cy);
        if (tileDistance(cx, cy, x, y) == 1) {
            ax = cx;
            ay = cy;
        }
    }
    if (ax < 0 || c.nLevel == 0) return;
    aiDeclareWarOn(owner);
    if (executeAttack(side, ax, ay) != 1) return;

    int gold = calcPillageGold(city);
    if (aiIsReservedCity(city) || g.Side[side].nController == 0) gold = 0;
    const QuestRec& quest = g.Quest[side];
    const bool questCity = optQuests(g.Options) && quest.bActive && aiIsReservedCity(city);
    bool raze = false;
    if (questCity) {
        const uint16_t qa = quest.nArmy;
        raze = quest.nKind == kQuestRazeCity && qa > 0 && qa < kMaxArmies && armyInUse(g.Army[qa]) &&
               g.Army[qa].nX == ax && g.Army[qa].nY == ay && quest.nTarget == city;
    } else {
        raze = aiShouldRazeCity(city, heroInAStack) != 0;
    }
    // A computer side razes only where the game's rules allow razing, as a person's capture choice.
    if (raze && optRazing(g.Options) != 0) {
        postRazeCity(city, side, owner);
        if (hero) postHeroQuestEvent(QUEST_EVENT_CITY_RAZED, static_cast<int16_t>(hero), 0, 0, city);
        return;
    }
    const bool pillage = gold >= 20 && !(c.nLevel == 2 && gold <= 80) && !(c.nLevel == 3 && gold <= 160);
    if (pillage) postPillageCity(city, side);
}

void aiMaybeStartRazing() {
    if (!aiPlayingSide() || optRazing(g.Options) == 0) return;
    AiSideRec& me = aiSideRecord();
    if (me.nRazeMode != 0) return;
    for (int s = 0; s < kPlayingSides; ++s)
        if (g.Side[s].bAlive && g.AiSide[s].nRazeMode != 0) return; // one side at a time
    if (xRollDice(1, 20, 0) == 1) me.nRazeMode = 1;
}

// The raised mode counts: a side that became more eager with this roll razes by its new mode.
int16_t aiShouldRazeCity(int16_t city, uint16_t heroInAStack) {
    if (!aiPlayingSide() || !aiCityInTable(city)) return 0;
    const int roll = xRollDice(1, 20, 0);
    AiSideRec& me = aiSideRecord();
    const int mode = me.nRazeMode;
    if (mode == 0 && !heroInAStack) return 0;
    int score = mode != 0 ? 0 : -2;
    if (heroInAStack && g.City[city].nOwner != kNeutralSide) score = mode != 0 ? 1 : -1;
    if (calcPillageGold(city) < 150) ++score;
    for (const CityLinkRec& link : gCityLink[city]) {
        const int u = aiLinkCity(link);
        const int d = aiLinkCost(link);
        if (!aiCityStanding(u) || d < 1 || d > 30) continue;
        const int owner = g.City[u].nOwner;
        if (owner == gAiCurSide)
            score -= d < 15 ? 2 : 1;
        else if (owner != kNeutralSide && aiIsHostile(static_cast<int16_t>(owner)))
            score += d < 15 ? 2 : 1;
    }
    const int cities = ownStandingCities();
    score += (cities >= 6 ? 1 : 0) + (cities >= 16 ? 1 : 0);
    if (mode >= 1 && mode <= 3 && roll == 1) ++me.nRazeMode;
    return roll < 19 && me.nRazeMode + score >= 5;
}
