// The computer player keeps a hero on a quest: it asks for one, walks to a city to visit, and stages
// an attack from a neighbouring own city on a city to occupy.
#include <cstdio>

#include "ai/ai_player.h"
#include "rules/message_senders.h"
#include "rules/path_finding.h"
#include "rules/path_steps.h"
#include "rules/quest_generation.h"
#include "world/game_state.h"

namespace {

// Moves a side's quest from request to completion through g.Quest and the city roles in g.AiSide.
// aiPlanQuests runs only while no quest is active: it clears old staging roles, picks a hero and
// asks for a quest whose difficulty depends on the side's position. A visit is then pursued at
// once by aiPursueCityVisitQuest. An occupation is handled by aiPursueHardQuests, which drops it
// if it has become impossible, sends the hero's stack at the target, or gathers the stack in a
// neighbouring staging city.
constexpr uint16_t kNoStaging = 65535;
constexpr int kFar = 10000;

int side() {
    return gAiCurSide;
}
bool sideValid() {
    return gAiCurSide >= 0 && gAiCurSide < kPlayingSides;
}
// Checks the range before reading the record, so a -1 from a city lookup simply gives false.
bool liveCity(int c) {
    return c >= 0 && c < g.nCity && c < kMaxCities && g.City[c].nLevel > 0;
}
bool ownLiveCity(int c) {
    return liveCity(c) && g.City[c].nOwner == side();
}

// Every live city of the side staging a quest attack goes back to plain duty.
void resetQuestAttackRoles() {
    AiSideRec& rec = g.AiSide[side()];
    for (int c = 0; c < g.nCity && c < kMaxCities; ++c) {
        // Cities with other roles keep their target and count; only quest staging is undone.
        if (!ownLiveCity(c) || rec.nCityRole[c] != AI_ROLE_QUEST_ATTACK) continue;
        rec.nCityRole[c] = AI_ROLE_ACTIVE;
        rec.nRoleTarget[c] = 0;
        rec.nRoleCount[c] = 0;
    }
}

// Army index 0 is never accepted, in line with the army loops here, which stop at 1.
bool ownHero(int army) {
    if (army <= 0 || army >= g.nArmy || army >= kMaxArmies) return false;
    const ArmyRec& a = g.Army[army];
    return armyInUse(a) && static_cast<int>(armySide(a)) == side() && armySlot(a) == kHeroSlot;
}

// The side is checked first because the later tests index by it. An active quest blocks planning,
// so a side works on one at a time.
bool questsPlanned() {
    return sideValid() && optQuests(g.Options) && g.Side[side()].nController == 2 && !g.Quest[side()].bActive;
}

bool postQuest(int16_t hero, uint16_t category) {
    // Generated into a local record and posted only on success, so a failed request posts nothing.
    QuestRec quest{};
    if (!generateQuest(static_cast<uint16_t>(hero), category, &quest, nullptr, 0)) return false;
    postSetQuest(static_cast<int16_t>(side()), quest);
    return true;
}

// The hero who goes questing: the fastest idle hero in a live own city, outside the A-grade stack.
int16_t questingHero() {
    int16_t best = -1;
    int bestMoves = -1;
    for (int a = g.nArmy - 1; a >= 1; --a) {
        if (a >= kMaxArmies || !ownHero(a)) continue;
        const ArmyRec& army = g.Army[a];
        // The coordinates are tested before the cast below, which would turn a negative x into a
        // large one.
        if (army.aiTask != AI_TASK_NULL || army.nX < 0 || army.nY < 0 ||
            aiIsInAGradeStack(static_cast<int16_t>(a)))
            continue;
        if (!ownLiveCity(cityAtTile(static_cast<uint16_t>(army.nX), army.nY, false))) continue;
        // Strictly greater, so of two equally fast heroes the one with the higher index is kept.
        if (static_cast<int>(armyMaxMoves(army)) > bestMoves) {
            bestMoves = static_cast<int>(armyMaxMoves(army));
            best = static_cast<int16_t>(a);
        }
    }
    return best;
}

void dropHardQuest(int code) {
    // Must come before the roles are cleared, because aiClearQuestAttackRoles returns without
    // doing anything while the quest is active.
    postClearQuest(static_cast<int16_t>(side()), 0);
    aiClearQuestAttackRoles();
    char line[80];
    std::snprintf(line, sizeof line, "Failed Hard Quest [%d]", code);
    aiLog(0, line);
}

// Why the side's hard quest cannot go on, later checks overriding earlier ones; 0 when it can.
int hardQuestFailure(const QuestRec& quest) {
    int code = 0;
    const int army = quest.nArmy;
    // Tested apart from the code so that the checks below read the army record only for an index
    // in range.
    const bool armyValid = army > 0 && army < g.nArmy && army < kMaxArmies;
    if (!armyValid || !armyInUse(g.Army[army])) code = 1;
    if (armyValid && static_cast<int>(armySide(g.Army[army])) != side()) code = 2;
    if (armyValid && armySlot(g.Army[army]) != kHeroSlot) code = 3;
    const int target = quest.nTarget;
    const bool targetValid = target < kMaxCities && target < g.nCity;
    if (targetValid && g.City[target].nOwner == side()) code = 4;
    if (targetValid && !aiIsHostile(g.City[target].nOwner)) code = 5;
    // A target out of range hides any hero fault found above: a dead hero and a bad target
    // together report 6, not 1.
    if (!targetValid) code = 6;
    return code;
}

} // namespace

void aiPlanQuests() {
    if (!questsPlanned()) return;
    aiClearQuestAttackRoles();
    int cities = 0, attacking = 0;
    const AiSideRec& rec = g.AiSide[side()];
    for (int c = 0; c < g.nCity && c < kMaxCities; ++c) {
        if (!ownLiveCity(c)) continue;
        ++cities;
        const int target = rec.nRoleTarget[c];
        // Counts cities whose attack aims at a live city of another playing side; owners numbered
        // from kPlayingSides up do not count.
        if (aiIsAttackRole(rec.nCityRole[c]) && liveCity(target) && g.City[target].nOwner != side() &&
            g.City[target].nOwner < kPlayingSides)
            ++attacking;
    }
    if (cities < 2) return;
    // A harder quest needs at least 5 cities and one of them attacking: 5 cities with 1 attacking
    // asks for category 4, while 4 cities ask for 3 however many attack.
    const bool easy = !(cities >= 5 && attacking > 0);
    const int16_t hero = questingHero();
    if (hero < 0) return;
    // Not strict, so a category 4 request may still end in a category 3 quest.
    if (!aiRequestQuest(hero, easy ? 3 : 4, 0)) return;
    aiClearLog();
    char line[80];
    std::snprintf(line, sizeof line, "Cities [%d] Quests are %s, questing %d, hero %d", cities, "On",
                  attacking, hero);
    aiLog(0, line);
    // The kind is read from the posted quest, as the generator decides it.
    if (g.Quest[side()].nKind == QUEST_VISIT_CITY) aiPursueCityVisitQuest();
}

void aiTryHardQuestAtCity(int16_t hero, int16_t city) {
    // The order matters: the need is tested first, so no upgrade is paid for when hard quests are
    // not wanted. A city already at level 3 passes without paying.
    if (!aiHardQuestsNotNeeded() && aiUpgradeCityForQuest(city, 3, 1)) aiRequestQuest(hero, 5, 1);
}

// Category 5 has no fallback. Category 4 falls back to 3 when it is not needed or cannot be
// generated, unless strict is set. Other categories give 0.
int16_t aiRequestQuest(int16_t hero, uint16_t category, uint16_t strict) {
    if (!sideValid()) return 0;
    switch (category) {
    case 5:
        return !aiHardQuestsNotNeeded() && postQuest(hero, 5) ? 1 : 0;
    case 4:
        if (!aiHardQuestsNotNeeded() && postQuest(hero, 4)) return 1;
        if (strict) return 0;
        [[fallthrough]];
    case 3:
        return postQuest(hero, 3) ? 1 : 0;
    default:
        return 0;
    }
}

int16_t aiHardQuestsNotNeeded() {
    int hostile = 0, others = 0, own = 0;
    for (int c = 0; c < g.nCity && c < kMaxCities; ++c) {
        if (!liveCity(c)) continue;
        const int owner = g.City[c].nOwner;
        if (owner == side()) {
            ++own;
        } else if (aiIsHostile(static_cast<int16_t>(owner))) {
            ++hostile;
        } else {
            ++others;
        }
    }
    // With 11 own cities, 2 hostile and 9 others the answer is 1; with 10 own cities it is 0.
    // Fewer than 6 cities outside the side give 1 in any case.
    return (hostile + others < 6 || (own > 10 && hostile < 3)) ? 1 : 0;
}

// Returns 1 only when the quest was given up, because the city is no longer the side's or the hero
// is gone; a started move returns 0.
int16_t aiPursueCityVisitQuest() {
    if (!sideValid()) return 0;
    const QuestRec& quest = g.Quest[side()];
    const int city = quest.nTarget;
    if (!ownLiveCity(city) || !ownHero(quest.nArmy)) {
        postClearQuest(static_cast<int16_t>(side()), 0);
        return 1;
    }
    const int16_t hero = static_cast<int16_t>(quest.nArmy);
    aiSelectArmy(static_cast<uint16_t>(hero));
    // Limited to the moves the hero has left, so the distances below concern only what he can
    // reach now. The stack must be selected first.
    aiFloodFromStack(armyMovesLeft(g.Army[hero]));
    const CityRec& c = g.City[city];
    int bestDistance = kFar, bx = -1, by = -1;
    for (int dx = 0; dx < 2; ++dx)
        for (int dy = 0; dy < 2; ++dy) {
            // Tries the four cells of the city and keeps the nearest one; a distance of 0 is
            // passed over.
            const int d = getPathDistance(static_cast<int16_t>(side()), static_cast<int16_t>(c.nX + dx),
                                          static_cast<int16_t>(c.nY + dy));
            if (d > 0 && d < bestDistance) {
                bestDistance = d;
                bx = c.nX + dx;
                by = c.nY + dy;
            }
        }
    // No cell of the city was in reach, so the hero is vectored towards the city instead of being
    // moved directly.
    if (bx < 0) {
        aiVectorArmy(hero, static_cast<uint16_t>(city));
        return 0;
    }
    aiSetStackTask(AI_TASK_CITY_DIRECT, static_cast<uint8_t>(city), 0, 0);
    aiPlayStack(static_cast<int16_t>(bx), static_cast<int16_t>(by), 0);
    return 0;
}

void aiPursueHardQuests() {
    if (!sideValid()) return;
    aiClearLog();
    AiSideRec& rec = g.AiSide[side()];
    // Reset before any return, so a side without a valid occupation quest keeps no city reserved.
    rec.nReservedCity = kAiNoReservedCity;
    const QuestRec& quest = g.Quest[side()];
    if (!quest.bActive || quest.nKind != QUEST_OCCUPY_CITY) return;
    if (const int code = hardQuestFailure(quest)) {
        dropHardQuest(code);
        return;
    }
    const int16_t hero = static_cast<int16_t>(quest.nArmy);
    const int16_t target = static_cast<int16_t>(quest.nTarget);
    const ArmyRec& h = g.Army[hero];
    const int16_t heroCity = h.nX >= 0 ? cityAtTile(static_cast<uint16_t>(h.nX), h.nY, false) : -1;
    // Worked out before the hero's place is tested; heroCity may be -1, which matches no link and
    // merely loses the bonus for staying.
    const uint16_t staging = aiChooseQuestStagingCity(heroCity, target);
    rec.nReservedCity = static_cast<uint8_t>(target);
    if (heroCity < 0) return; // on his way to the quest's city
    uint16_t armies[8] = {};
    const int16_t k = aiArmiesInCity(heroCity, armies);
    // The hero must be among the armies listed on the city's top-left cell (none listed: he is not).
    bool heroListed = false;
    for (uint16_t a : armies) heroListed |= a == static_cast<uint16_t>(hero);
    if (!heroListed) return;
    int16_t win = 0;
    {
        uint16_t stack[kStackMembers] = {};
        static_assert(kStackMembers == 8, "the city's army list fills a whole stack");
        // The whole list is selected, so the odds below are those of the gathered armies and not
        // of the hero alone.
        for (int i = 0; i < kStackMembers; ++i) stack[i] = armies[i];
        aiSelectStack(stack);
        win =
            aiWinPercent(static_cast<uint16_t>(g.City[target].nX), static_cast<uint16_t>(g.City[target].nY));
    }
    // A hero alone does not set out. A group within nStackMax goes whatever its odds; with a
    // maximum of 5, six armies need at least 80.
    bool go = k != 1;
    if (k > static_cast<int16_t>(g.Side[side()].nStackMax) && win < 80) go = false;
    // Standing in the staging city, which is linked to the target, is enough. From elsewhere a
    // flood with a budget of 60 must find a tile next to the target.
    bool reachable = staging == static_cast<uint16_t>(heroCity);
    if (!reachable) {
        aiFloodFromStack(60);
        int16_t x = 0, y = 0, water = 0, cost = 0;
        reachable = findTileNextToCity(target, &x, &y, &water, &cost, static_cast<int16_t>(side()));
    }
    if (go && reachable) {
        aiSetStackTask(AI_TASK_CITY_DIRECT, static_cast<uint8_t>(target), 0, 0);
        uint16_t tx = static_cast<uint16_t>(g.City[target].nX), ty = static_cast<uint16_t>(g.City[target].nY);
        nearestFootprintTile(g.City[heroCity].nX, g.City[heroCity].nY, &tx, &ty);
        aiPlayStack(static_cast<int16_t>(tx), static_cast<int16_t>(ty), 0);
        // The hero has set off with his stack: no city stages for him any more, though the quest
        // stays active.
        resetQuestAttackRoles();
        return;
    }
    if (staging == kNoStaging) return;
    // The stack is not ready or cannot get there, so the staging city takes the role and the
    // listed armies are vectored to it.
    aiSetQuestAttackRole(static_cast<int16_t>(staging), target);
    for (int i = 0; i < k && i < 8; ++i) aiVectorArmy(static_cast<int16_t>(armies[i]), staging);
}

uint16_t aiChooseQuestStagingCity(int16_t current, int16_t questCity) {
    if (!liveCity(questCity)) return kNoStaging;
    uint16_t best = kNoStaging;
    int bestCost = kFar;
    for (const CityLinkRec& link : gCityLink[questCity]) {
        if (!ownLiveCity(link.nCity) || link.Pass[0].cost == 0) continue;
        // Costs above 99 count as 100, and the hero's present city gets 40 off: at cost 70 it
        // counts as 30, beating a neighbour at 35 but losing to one at 25.
        int cost = link.Pass[0].cost > 99 ? 100 : link.Pass[0].cost;
        if (link.nCity == current) cost -= 40;
        if (cost < bestCost) {
            bestCost = cost;
            best = link.nCity;
        }
    }
    return best;
}

void aiSetQuestAttackRole(int16_t city, int16_t questCity) {
    // Both indexes are checked against the array size only; ownership is up to the caller.
    if (!sideValid() || city < 0 || city >= kMaxCities || questCity < 0 || questCity >= kMaxCities) return;
    AiSideRec& rec = g.AiSide[side()];
    rec.nCityRole[city] = AI_ROLE_QUEST_ATTACK;
    rec.nRoleTarget[city] = static_cast<uint8_t>(questCity);
    rec.nRoleCount[city] = 100;
}

// Does nothing while a quest is active. That is why aiPursueHardQuests calls resetQuestAttackRoles
// directly once the stack has left.
void aiClearQuestAttackRoles() {
    if (!sideValid() || !optQuests(g.Options) || g.Quest[side()].bActive) return;
    resetQuestAttackRoles();
}
