// The A-grade stack of a computer side: forming it around a hero, keeping its member list valid and
// bringing new members to it.
#include <algorithm>

#include "ai/ai_agrade_members.h"
#include "ai/ai_player.h"
#include "engine/dice.h"
#include "rules/path_finding.h"
#include "rules/spell_effects.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/state_queries.h"

// Holds the latest search only: aiGatherAGradeCandidates empties it first, and aiFormAGradeStack
// and joinListed read it straight afterwards.
AGradeCandidatesRec gAGradeCandidates;

namespace {

constexpr int kMembers = 8;
constexpr int kClassSlots = 4; // ally slots 8-11, mercenary slots 12-15
// Ordinary armies count one and allies or mercenaries two, so three ordinary armies and one ally
// just reach it, while four ordinary armies alone do not.
constexpr int kFormThreshold = 5;
constexpr uint8_t kGatherTask = 7;

int armyCount() {
    return std::clamp<int>(g.nArmy, 0, kMaxArmies);
}

// The type counts of a side bounded to their four slots, so neither class reaches the next one.
int allyTypes(int side) {
    return std::clamp<int>(g.nAllyTypes[side], 0, kClassSlots);
}
int mercTypes(int side) {
    return std::clamp<int>(g.nSpecialTypes[side], 0, kClassSlots);
}

// The bounded type counts decide the class: with two ally types, slots 8 and 9 are allies, while
// slot 10 is treated as an ordinary army.
AGradeClass classOfSlot(int side, int slot) {
    if (slot >= kFirstAllySlot && slot < kFirstAllySlot + allyTypes(side)) return AGRADE_ALLIES;
    if (slot >= kFirstSpecialSlot && slot < kFirstSpecialSlot + mercTypes(side)) return AGRADE_MERCS;
    return AGRADE_ARMIES;
}

bool slotsFly(int side, int first, int count) {
    for (int slot = first; slot < first + count; ++slot)
        if (g.ArmyType[side][slot].nMoveKind == MOVE_KIND_FLY) return true;
    return false;
}

bool onCityCell(const ArmyRec& a) {
    const MapCell* cell = mapCellAt(a.nX, a.nY);
    return cell && cellFeature(*cell) == FEATURE_CITY;
}

int16_t stackLimit() {
    return static_cast<int16_t>(std::min<int>(g.Side[gAiCurSide].nStackMax, kMembers));
}

// Offers the listed armies of every class, flying allies first, each list from its first entry,
// to the stack while need lasts.
void joinListed(int16_t need, int16_t x, int16_t y) {
    for (const AGradeListRec& list : gAGradeCandidates.List) {
        if (list.nCount == 0) continue;
        for (uint16_t army : list.nArmy)
            if (army != 0 && need > 0 && aiJoinAGradeStack(static_cast<int16_t>(army), x, y)) --need;
    }
}

} // namespace

// The answer is kept in bNoAStack, and bFlyerCheckDone lets the forming methods skip the scan next
// time. Only a side with controller 2 and a flying ally or mercenary type may form a stack.
void aiCheckAGradeFlyers() {
    AiSideRec* rec = aGradeSide();
    if (!rec) return;
    const int side = gAiCurSide;
    const bool flyers = g.Side[side].nController == 2 && (slotsFly(side, kFirstAllySlot, allyTypes(side)) ||
                                                          slotsFly(side, kFirstSpecialSlot, mercTypes(side)));
    rec->bNoAStack = flyers ? 0 : 1;
    rec->bFlyerCheckDone = 1;
}

// Three ways to pick by place, in order of precedence: range, then city, then the tile (x, y); -1
// switches each off. range serves as a switch, as the distance allowed comes from each army's own
// moves.
int16_t aiGatherAGradeCandidates(int16_t x, int16_t y, int16_t city, int16_t fly, int16_t excludeBusy,
                                 int16_t range) {
    gAGradeCandidates = AGradeCandidatesRec{};
    if (!aGradeSide()) return 0;
    const int side = gAiCurSide;
    for (int i = armyCount() - 1; i >= 0; --i) {
        const auto army = static_cast<int16_t>(i);
        const ArmyRec& a = g.Army[i];
        if (!aGradeOwnArmy(static_cast<uint16_t>(i)) || armySlot(a) == kHeroSlot || a.nX < 0 || a.nY < 0)
            continue;
        // With fly 0 only flyers qualify; the callers pass the hero's flight, so a hero with
        // flight may also take armies that walk.
        if (fly == 0 && !isFlyingArmy(army, static_cast<int16_t>(side))) continue;
        // An army on a city cell counts as free even with a task; in the open a task rules it out.
        // Present members are refused so that none is enlisted twice.
        if (excludeBusy != 0 && ((!onCityCell(a) && a.aiTask != 0) || aiIsInAGradeStack(army))) continue;
        if (range != -1) {
            const int moves = armyMaxMoves(a);
            // Both divisions round down: 20 moves allow 10 + 3 = 13 tiles.
            if (tileDistance(a.nX, a.nY, x, y) > moves / 2 + moves / 6) continue;
        } else if (city != -1) {
            if (cityAtTile(static_cast<uint16_t>(a.nX), a.nY, false) != city) continue;
        } else if (x != -1 && (a.nX != x || a.nY != y)) {
            continue;
        }
        AGradeListRec& list = gAGradeCandidates.List[classOfSlot(side, armySlot(a))];
        // The count runs on past the eight stored entries, so eleven matches give nCount 11 with
        // the first eight kept; readers must bound their index by the array.
        if (list.nCount < kMembers) list.nArmy[list.nCount] = static_cast<uint16_t>(i);
        ++list.nCount;
    }
    return gAGradeCandidates.List[AGRADE_ALLIES].nCount + gAGradeCandidates.List[AGRADE_MERCS].nCount > 0 ? 1
                                                                                                          : 0;
}

// Needs a fresh gather, whose lists it reads class by class from the last entry to the first. The
// gather stores from the highest army index down, so the lowest stored index of a class joins
// first.
void aiFormAGradeStack(int16_t hero) {
    AiSideRec* rec = aGradeSide();
    if (!rec) return;
    const int16_t limit = stackLimit();
    aiResetAGradeStack();
    rec->bAStack = 1;
    rec->nAStackArmy[0] = static_cast<uint16_t>(hero);
    int n = 1;
    for (const AGradeListRec& list : gAGradeCandidates.List)
        for (int e = kMembers - 1; e >= 0 && n < limit; --e)
            if (list.nArmy[e] != 0) rec->nAStackArmy[n++] = list.nArmy[e];
    rec->nHeroFlight = static_cast<uint16_t>(getArmyFlight(hero));

    struct Bias {
        uint16_t kind;
        int16_t sides;
    };
    static constexpr Bias kBias[6] = {{AGRADE_RUIN, 6},  {AGRADE_NEUTRAL_CITY, 6}, {AGRADE_ITEM, 20},
                                      {AGRADE_HERO, 20}, {AGRADE_QUEST_CITY, 10},  {AGRADE_SITE, 10}};
    // One roll picks the favoured kind and a second its bonus: a 3 picks items, with 1 to 20 added
    // to their value when a task is chosen.
    const Bias& bias = kBias[std::clamp<int>(xRollDice(1, 6, 0), 1, 6) - 1];
    rec->nBias = bias.kind;
    rec->nBiasBonus = static_cast<uint16_t>(xRollDice(1, bias.sides, 0));
}

// Leaves the armies' own tasks alone; aiReleaseAGradeStack must run before it if those are to be
// cleared, since it finds the armies through this list.
void aiResetAGradeStack() {
    AiSideRec* rec = aGradeSide();
    if (!rec) return;
    rec->bAStack = 0;
    rec->nTargetKind = rec->nTargetIndex = 0;
    std::fill(std::begin(rec->nAStackArmy), std::end(rec->nAStackArmy), uint16_t{0});
}

bool aiIsInAGradeStack(int16_t army) {
    const AiSideRec* rec = aGradeSide();
    // Zero marks an empty slot, so looking for it would match any stack with room left.
    if (!rec || army <= 0) return false;
    return std::find(std::begin(rec->nAStackArmy), std::end(rec->nAStackArmy), static_cast<uint16_t>(army)) !=
           std::end(rec->nAStackArmy);
}

void aiTestFormAGradeStack() {
    AiSideRec* rec = aGradeSide();
    if (!rec) return;
    if (rec->bAStack) {
        // Once the hero has lost flight, the next aiCompactAGradeStack drops the members that
        // cannot fly.
        if (getArmyFlight(static_cast<int16_t>(rec->nAStackArmy[0])) == 0) rec->nHeroFlight = 0;
        return;
    }
    if (!rec->bFlyerCheckDone) aiCheckAGradeFlyers();
    if (rec->bNoAStack) return;

    // The idle hero with the most moves standing in one of the side's cities; the highest index
    // among equals.
    int16_t hero = -1, heroCity = -1;
    int bestMoves = -1;
    for (int i = armyCount() - 1; i >= 0; --i) {
        const ArmyRec& a = g.Army[i];
        if (!aGradeOwnArmy(static_cast<uint16_t>(i)) || armySlot(a) != kHeroSlot || a.aiTask != 0 ||
            a.nX < 0 || a.nY < 0)
            continue;
        const int16_t city = cityAtTile(static_cast<uint16_t>(a.nX), a.nY, false);
        if (city < 0 || g.City[city].nOwner != gAiCurSide || int(armyMaxMoves(a)) <= bestMoves) continue;
        hero = static_cast<int16_t>(i);
        heroCity = city;
        bestMoves = armyMaxMoves(a);
    }
    if (hero < 0) return;

    aiGatherAGradeCandidates(-1, -1, heroCity, getArmyFlight(hero), 0, -1);
    const AGradeListRec* lists = gAGradeCandidates.List;
    if (lists[AGRADE_ARMIES].nCount + 2 * (lists[AGRADE_ALLIES].nCount + lists[AGRADE_MERCS].nCount) <
        kFormThreshold)
        return;
    aiFormAGradeStack(hero);
    cleanUpCity(heroCity, 0);
    aiEvaluateAGradeTargets();
}

// Unlike aiTestFormAGradeStack it sets no minimum size: one qualifying ally or mercenary in the
// hero's city, or on his tile outside one, is enough.
void aiTryAGradeStackWithHero(int16_t hero) {
    AiSideRec* rec = aGradeSide();
    if (!rec || rec->bAStack || hero <= 0 || !aGradeOwnArmy(static_cast<uint16_t>(hero))) return;
    if (!rec->bFlyerCheckDone) aiCheckAGradeFlyers();
    if (rec->bNoAStack) return;
    const ArmyRec& a = g.Army[hero];
    if (a.nX < 0 || a.nY < 0) return;
    const int16_t city = cityAtTile(static_cast<uint16_t>(a.nX), a.nY, false);
    if (!aiGatherAGradeCandidates(a.nX, a.nY, city, getArmyFlight(hero), 0, -1)) return;
    aiFormAGradeStack(hero);
    aiEvaluateAGradeTargets();
}

// Closes the gaps in the member list, keeping its order and leaving slot 0 untouched even if the
// hero is gone. The result counts slot 0, so with a side it is at least 1.
int16_t aiCompactAGradeStack() {
    AiSideRec* rec = aGradeSide();
    if (!rec) return 0;
    uint16_t old[kMembers];
    std::copy(std::begin(rec->nAStackArmy), std::end(rec->nAStackArmy), old);
    std::fill(rec->nAStackArmy + 1, std::end(rec->nAStackArmy), uint16_t{0});
    int n = 1;
    for (int i = 1; i < kMembers; ++i) {
        const uint16_t army = old[i];
        if (!aGradeOwnArmy(army)) continue; // lost in battle or taken over
        if (isFlyingArmy(static_cast<int16_t>(army), gAiCurSide) || rec->nHeroFlight != 0)
            rec->nAStackArmy[n++] = army;
    }
    return static_cast<int16_t>(n);
}

void aiCallReinforcements(int16_t x, int16_t y) {
    AiSideRec* rec = aGradeSide();
    if (!rec || !rec->bAStack) return;
    aiCompactAGradeStack();
    const auto need = static_cast<int16_t>(g.Side[gAiCurSide].nStackMax - armiesAt(x, y, nullptr));
    if (need <= 0) return;
    aiGatherAGradeCandidates(x, y, -1, static_cast<int16_t>(rec->nHeroFlight), 1, 20);
    joinListed(need, x, y);
}

void aiRecruitInCity(int16_t x, int16_t y) {
    AiSideRec* rec = aGradeSide();
    if (!rec || !rec->bAStack) return;
    const int16_t n = aiCompactAGradeStack();
    const auto need = static_cast<int16_t>(g.Side[gAiCurSide].nStackMax - n);
    // Without a city the gather would take the side's armies from anywhere.
    const int16_t city = x < 0 ? -1 : cityAtTile(static_cast<uint16_t>(x), y, false);
    if (need <= 0 || city < 0) return;
    aiGatherAGradeCandidates(-1, -1, city, static_cast<int16_t>(rec->nHeroFlight), 1, -1);
    joinListed(need, -1, -1);
}

// Returns 1 only once the army is entered in the list. With x other than -1 it must first reach
// (x, y) within this call.
int16_t aiJoinAGradeStack(int16_t army, int16_t x, int16_t y) {
    AiSideRec* rec = aGradeSide();
    if (!rec || !rec->bAStack || !aGradeOwnArmy(static_cast<uint16_t>(army))) return 0;
    // Slot 0 is the hero's.
    uint16_t* slot = std::find(rec->nAStackArmy + 1, std::end(rec->nAStackArmy), uint16_t{0});
    // A full stack takes no one: the army stays where it is and the caller's need stands.
    if (slot == std::end(rec->nAStackArmy)) return 0;
    if (x != -1) {
        const ArmyRec& a = g.Army[army];
        aiSelectArmy(static_cast<uint16_t>(army));
        // The path field has to start from this army before getPathDistance is asked; a distance
        // of 0 means the tile is out of reach.
        aiFloodFromStack(armyMovesLeft(a));
        if (getPathDistance(gAiCurSide, x, y) == 0) return 0;
        aiSetStackTask(kGatherTask, 0, static_cast<uint8_t>(x), static_cast<uint8_t>(y));
        aiPlayStack(x, y, 0);
        // a refers to the live record, so this sees the position after the march; an army that
        // fell short stays off the list.
        if (a.nX != x || a.nY != y) return 0;
    }
    aiClearTask(static_cast<uint16_t>(army));
    *slot = static_cast<uint16_t>(army);
    return 1;
}
