// The A-grade stack's turn: its member list renewed, then up to five passes of choosing a task and
// moving the stack one step of it, then reinforcements called to where it stands.
#include <algorithm>

#include "ai/ai_agrade_members.h"
#include "ai/ai_player.h"
#include "rules/attack_requests.h"
#include "rules/message_senders.h"
#include "rules/ruin_search.h"
#include "world/game_state.h"
#include "world/state_queries.h"

namespace {

constexpr int kMembers = 8;
constexpr int kPasses = 5;
constexpr int kPassMoves = 8; // fewer group moves left end the passes

// Orders given to the armies through aiSetStackTask, a numbering apart from the AGRADE_ kinds kept
// in the side's record.
enum : uint8_t { ORDER_CITY = 4, ORDER_FORM = 5, ORDER_POINT = 6, ORDER_GATHER = 7, ORDER_RUIN = 8 };

// Callers must first have made sure that aGradeSide is not null.
AiSideRec& side() {
    return *aGradeSide();
}

// The remainder keeps the index inside the army table; it does not tell whether the hero is alive,
// which aGradeHeroAlive decides.
const ArmyRec& hero() {
    return g.Army[side().nAStackArmy[0] % kMaxArmies];
}

int16_t heroCity() {
    const ArmyRec& h = hero();
    return h.nX < 0 ? -1 : cityAtTile(static_cast<uint16_t>(h.nX), h.nY, false);
}

bool heroAt(int x, int y) {
    return hero().nX == x && hero().nY == y;
}

bool heroHasMoves() {
    return armyMovesLeft(hero()) > 0;
}

void setTask(uint16_t kind, int index) {
    side().nTargetKind = kind;
    side().nTargetIndex = static_cast<uint16_t>(index);
}

// Release comes first because it finds the armies through the member list that the reset empties.
void disband() {
    aiReleaseAGradeStack();
    aiResetAGradeStack();
}

// The task is complete: the next pass rates every target afresh.
int16_t done() {
    setTask(AGRADE_NONE, 0);
    aiReleaseAGradeStack();
    return 1;
}

void selectMembers() {
    aiSelectStack(side().nAStackArmy);
}

void tryHardQuest() {
    const int16_t city = heroCity();
    if (city >= 0 && optQuests(g.Options) && !g.Quest[gAiCurSide].bActive)
        aiTryHardQuestAtCity(static_cast<int16_t>(side().nAStackArmy[0]), city);
}

// Moves the stack onto the cell of the city's block nearest to the hero.
int16_t moveToCity(int16_t city) {
    uint16_t x = static_cast<uint16_t>(g.City[city].nX), y = static_cast<uint16_t>(g.City[city].nY);
    nearestFootprintTile(hero().nX, hero().nY, &x, &y);
    return aiMoveAGradeStack(static_cast<int16_t>(x), static_cast<int16_t>(y));
}

bool validCity(int city) {
    return city >= 0 && city < std::clamp<int>(g.nCity, 0, kMaxCities);
}

bool validArmy(int army) {
    return army > 0 && army < kMaxArmies && armyInUse(g.Army[army]) && g.Army[army].nX >= 0;
}

// Away means not exactly one tile off or out of moves, Free an empty cell or one held by the own
// side, Fought that an attack was made.
enum class Occupant { Away, Free, Fought };

// A ruin or site the stack stands next to, held by another side, is the cause for war with that side,
// and the stack attacks it whatever the odds.
Occupant causeForWar(int16_t x, int16_t y) {
    const ArmyRec& h = hero();
    if (!heroHasMoves() || tileDistance(h.nX, h.nY, x, y) != 1) return Occupant::Away;
    uint16_t list[kMembers] = {};
    armiesAt(x, y, list);
    // An empty cell is put down as the own side's, so it ends as Free with no war declared.
    const int occupant = list[0] == 0 ? gAiCurSide : int(armySide(g.Army[list[0]]));
    if (occupant == gAiCurSide) return Occupant::Free;
    const auto us = gAiCurSide, them = static_cast<int16_t>(occupant);
    // The neutral side has no diplomacy; a second declaration would count as a second treachery.
    if (them != kNeutralSide && g.Diplomacy[us].nState[them] != DIPLO_WAR) {
        postDeclareWar(us, them);
        postDiplomacyState(us, them, DIPLO_WAR, 1);
        postDiplomacyState(them, us, DIPLO_WAR, 0);
    }
    // Members lost or taken over are dropped before the selection is made, and those lost in the
    // attack afterwards.
    aiCompactAGradeStack();
    selectMembers();
    executeAttack(us, x, y);
    aiCompactAGradeStack();
    return Occupant::Fought;
}

// The ruin or site step once the stack moved toward the cell: 0 while it is not there yet.
bool arrivedAtHeldCell(int16_t x, int16_t y) {
    if (!heroHasMoves()) return false;
    // A stack standing on the cell is at distance 0, which causeForWar reports as Away, so it gets
    // through to the last test. Free means it is still one tile short.
    if (causeForWar(x, y) == Occupant::Free) return false;
    if (!aGradeHeroAlive(side())) {
        disband();
        return false;
    }
    return heroAt(x, y);
}

int16_t runStep(uint16_t kind, uint16_t target) {
    switch (kind) {
    case AGRADE_FORM:
        return aiAGradeTaskForm(static_cast<int16_t>(target));
    case AGRADE_RUIN:
        return aiAGradeTaskRuin(static_cast<int16_t>(target));
    case AGRADE_NEUTRAL_CITY:
    case AGRADE_ENEMY_CITY:
        return aiAGradeTaskCity(static_cast<int16_t>(target), kind);
    case AGRADE_ITEM:
        return aiAGradeTaskItem(static_cast<int16_t>(target));
    case AGRADE_HERO:
        return aiAGradeTaskHero(static_cast<int16_t>(target));
    case AGRADE_QUEST_CITY: {
        const int16_t result = aiAGradeTaskCity(static_cast<int16_t>(target), kind);
        // Recruits whenever the city belongs to the side and the hero lives, whatever the step
        // returned; disbanding zeroes slot 0, so the first test also covers a stack that has
        // ended.
        if (aGradeHeroAlive(side()) && validCity(target) && g.City[target].nOwner == gAiCurSide)
            aiRecruitInCity(hero().nX, hero().nY);
        return result;
    }
    case AGRADE_QUEST_HERO:
        return aiAGradeTaskChaseHero(static_cast<int16_t>(target));
    case AGRADE_SITE:
        return aiAGradeTaskSite(static_cast<int16_t>(target));
    default:
        return 0;
    }
}

} // namespace

// Ends the stack when the hero is gone or no one is left with him. Members that cannot fly survive
// this check; aiRunAGradeTask compacts the list again and applies the flight rule.
void aiContinueAGradeStack() {
    AiSideRec* rec = aGradeSide();
    if (!rec || !rec->bAStack) return;
    uint16_t old[kMembers];
    std::copy(std::begin(rec->nAStackArmy), std::end(rec->nAStackArmy), old);
    std::fill(rec->nAStackArmy + 1, std::end(rec->nAStackArmy), uint16_t{0});
    if (!aGradeHeroAlive(*rec)) return disband();
    int n = 1;
    for (int i = 1; i < kMembers; ++i)
        if (aGradeOwnArmy(old[i])) rec->nAStackArmy[n++] = old[i];
    if (n == 1) return disband();
    tryHardQuest();
    aiRunAGradeTask();
}

// Clears the tasks of members the side still owns but leaves the list as it is, so the stack stays
// formed. Slot 0 is skipped if its army is no longer a hero.
void aiReleaseAGradeStack() {
    const AiSideRec* rec = aGradeSide();
    if (!rec) return;
    for (int i = 0; i < kMembers; ++i) {
        const uint16_t army = rec->nAStackArmy[i];
        if (aGradeOwnArmy(army) && (i > 0 || armySlot(g.Army[army]) == kHeroSlot)) aiClearTask(army);
    }
}

// A step returning 1 allows another pass, 0 ends them. Targets are rated anew in each pass because
// a step can move the stack and with it the distances.
void aiRunAGradeTask() {
    AiSideRec* rec = aGradeSide();
    if (!rec) return;
    aiCompactAGradeStack();
    for (int pass = 0; pass < kPasses && rec->bAStack; ++pass) {
        selectMembers();
        aiEvaluateAGradeTargets();
        uint16_t kind = AGRADE_NONE, target = 0;
        aiChooseAGradeTask(&kind, &target);
        const int16_t result = runStep(kind, target);
        aiCompactAGradeStack();
        const int16_t movesLeft = gSelection[gAiCurSide].nMovesLeft;
        if (result == 0 || !aGradeHeroAlive(*rec)) break;
        if (const int16_t city = heroCity(); city >= 0) cleanUpCity(city, 0);
        tryHardQuest();
        if (movesLeft < kPassMoves) break;
    }
    if (rec->bAStack && aGradeHeroAlive(*rec)) aiCallReinforcements(hero().nX, hero().nY);
}

// 1 means that the hero survived, not that the stack arrived, so callers check the position
// themselves. When the hero falls, the stack is disbanded before 0 is returned.
int16_t aiMoveAGradeStack(int16_t x, int16_t y) {
    AiSideRec* rec = aGradeSide();
    if (!rec) return 0;
    aiPlayStack(x, y, 0);
    if (aGradeHeroAlive(*rec)) return 1;
    disband();
    return 0;
}

// Returns 0 in every case, so forming up ends the passes. On arrival the members' orders are
// cleared, yet the stack stays formed.
int16_t aiAGradeTaskForm(int16_t city) {
    if (!aGradeSide() || !validCity(city)) return 0;
    setTask(AGRADE_NONE, 0);
    aiSetStackTask(ORDER_FORM, static_cast<uint8_t>(city), 0, 0);
    if (moveToCity(city) && heroCity() == city) {
        cleanUpCity(city, 0);
        aiReleaseAGradeStack();
    }
    return 0;
}

int16_t aiAGradeTaskRuin(int16_t ruin) {
    if (!aGradeSide() || ruin < 0 || ruin >= std::clamp<int>(g.nRuin, 0, kMaxRuins)) return 0;
    const RuinRec& r = g.Ruin[ruin];
    setTask(AGRADE_RUIN, ruin);
    aiSetStackTask(ORDER_RUIN, static_cast<uint8_t>(ruin), 0, 0);
    // Stopping short with the hero alive keeps the recorded target, so the next rating discounts
    // it by 15 and the stack tends to carry on.
    if (!aiMoveAGradeStack(r.nX, r.nY) || !arrivedAtHeldCell(r.nX, r.nY) || !heroHasMoves()) return 0;
    // Selects the hero alone for the search. He is tested again afterwards, and the ruin counts as
    // done only if he is still there.
    aiSelectArmy(side().nAStackArmy[0]);
    aiSearchRuin(static_cast<uint16_t>(ruin));
    aiDeselectStack();
    if (!aGradeHeroAlive(side())) {
        disband();
        return 0;
    }
    return done();
}

int16_t aiAGradeTaskSite(int16_t site) {
    if (!aGradeSide() || site < 0 || site >= std::clamp<int>(g.nSite, 0, kMaxSites)) return 0;
    const SiteRec& s = g.Site[site];
    setTask(AGRADE_SITE, site);
    aiSetStackTask(ORDER_GATHER, 0, static_cast<uint8_t>(s.nX), static_cast<uint8_t>(s.nY));
    if (!aiMoveAGradeStack(s.nX, s.nY) || !arrivedAtHeldCell(s.nX, s.nY)) return 0;
    // The blessing is the site's own rule.
    return done();
}

int16_t aiAGradeTaskCity(int16_t city, uint16_t kind) {
    if (!aGradeSide() || !validCity(city)) return 0;
    setTask(kind, city);
    aiSetStackTask(ORDER_CITY, static_cast<uint8_t>(city), 0, 0);
    if (!moveToCity(city)) return 0;
    // A city at level 0 ends the task too, since there is nothing left to take.
    if (g.City[city].nLevel > 0 && g.City[city].nOwner != gAiCurSide) return 0;
    return done();
}

int16_t aiAGradeTaskItem(int16_t item) {
    if (!aGradeSide() || item < 0 || item >= std::clamp<int>(g.nItem, 0, kMaxItems)) return 0;
    const ItemRec& it = g.Item[item];
    // Already on the cell, the hero only sends the requests, and 1 is returned without touching
    // the recorded target.
    if (heroAt(it.nX, it.nY)) {
        aiTakeItemsAt(static_cast<int16_t>(side().nAStackArmy[0]), it.nX, it.nY);
        return 1;
    }
    setTask(AGRADE_ITEM, item);
    aiSetStackTask(ORDER_GATHER, 0, static_cast<uint8_t>(it.nX), static_cast<uint8_t>(it.nY));
    if (!aiMoveAGradeStack(it.nX, it.nY)) return 0;
    // The item itself is taken on a later pass.
    return heroAt(it.nX, it.nY) && heroHasMoves() ? done() : 0;
}

int16_t aiAGradeTaskHero(int16_t army) {
    if (!aGradeSide() || !validArmy(army)) return 0;
    const ArmyRec& enemy = g.Army[army];
    setTask(AGRADE_HERO, army);
    const int16_t city = cityAtTile(static_cast<uint16_t>(enemy.nX), enemy.nY, false);
    if (city < 0) {
        aiSetStackTask(ORDER_POINT, 0, static_cast<uint8_t>(enemy.nX), static_cast<uint8_t>(enemy.nY));
        if (!aiMoveAGradeStack(enemy.nX, enemy.nY)) return 0;
        return armyInUse(enemy) && armySlot(enemy) == kHeroSlot ? 1 : 0;
    }
    aiSetStackTask(ORDER_CITY, static_cast<uint8_t>(city), 0, 0);
    // Here ownership decides: unlike in aiAGradeTaskCity, a level of 0 alone does not complete the
    // task.
    if (!moveToCity(city) || g.City[city].nOwner != gAiCurSide) return 0;
    return done();
}

int16_t aiAGradeTaskChaseHero(int16_t army) {
    if (!aGradeSide() || !validArmy(army)) return 0;
    const ArmyRec& enemy = g.Army[army];
    // Copied because the enemy's record can change during the move; the arrival test needs the
    // cell that was aimed at.
    const int16_t x = enemy.nX, y = enemy.nY;
    setTask(AGRADE_QUEST_HERO, army);
    aiSetStackTask(ORDER_GATHER, 0, static_cast<uint8_t>(x), static_cast<uint8_t>(y));
    if (!aiMoveAGradeStack(x, y)) return 0;
    return heroAt(x, y) && heroHasMoves() ? done() : 0;
}

// Sends one request for each item lying on the cell. Requests name the hero by his hero index, not
// by his army number.
void aiTakeItemsAt(int16_t heroArmy, int16_t x, int16_t y) {
    if (heroArmy <= 0 || heroArmy >= kMaxArmies) return;
    const auto heroIndex = static_cast<int16_t>(armyHeroIndex(g.Army[heroArmy]));
    for (int i = 0; i < std::clamp<int>(g.nItem, 0, kMaxItems); ++i) {
        const ItemRec& it = g.Item[i];
        if (itemState(it) == ITEM_ON_MAP && it.nX == x && it.nY == y)
            postTakeItemRequest(heroIndex, static_cast<int16_t>(i));
    }
}
