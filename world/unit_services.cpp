/*
 * Turns the computer player's decisions into messages and applies the selection and record
 * messages that arrive. The ai functions read g and the selection of gAiCurSide, then post a stack
 * or a changed copy of an army record; they don't write the tables themselves. msgAiSelectStack
 * and the msgSync handlers do the writing, after checking sides and indexes, and both selection
 * handlers end in refreshSelection. Distance, city and production queries only read g. Army number
 * 0 stands for "none" throughout, so army numbers are checked from 1.
 */
#include "world/unit_services.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/debug_log.h"
#include "engine/net_session.h"
#include "world/army_bar.h"
#include "world/game_messages.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/rule_services.h"
#include "world/save_checks.h"
#include "world/stack_movement.h"
#include "world/state_queries.h"
#include "world/world_messages.h"
#include "world/world_services.h"

int16_t gAiCurSide = 0;

namespace {

// aiWinPercent divides by 4 * 10 = 40 trials, so each call of the estimate hook has to count its
// wins out of kTrialsPerRound.
constexpr int kTrialRounds = 4;
constexpr int kTrialsPerRound = 10;

// Clamped to the table, so loops bounded by this count stay inside g.Army even when the stored
// count is out of range.
int armyCount() {
    return g.nArmy < 0 ? 0 : (g.nArmy > kMaxArmies ? kMaxArmies : g.nArmy);
}
int cityCount() {
    return g.nCity < 0 ? 0 : (g.nCity > kMaxCities ? kMaxCities : g.nCity);
}

// gAiCurSide indexes gSelection, so functions that use it as an index ask this first.
bool aiSideValid() {
    return gAiCurSide >= 0 && gAiCurSide < kPlayingSides;
}

// Writes the low byte first whatever the machine's byte order and moves p on by two: 0x1234 goes
// out as 34 12. get16 is its exact inverse.
void put16(uint8_t*& p, uint16_t v) {
    *p++ = static_cast<uint8_t>(v);
    *p++ = static_cast<uint8_t>(v >> 8);
}
uint16_t get16(const uint8_t*& p) {
    const uint16_t v = static_cast<uint16_t>(p[0] | (p[1] << 8));
    p += 2;
    return v;
}

bool sameTask(const ArmyRec& a, const ArmyRec& b) {
    return a.aiTask == b.aiTask && std::memcmp(a.aiTaskArg, b.aiTaskArg, sizeof a.aiTaskArg) == 0;
}

// Call after the members, count and leader are stored. The leader is looked up after the sort, and
// its destination feeds the movement computation; the remainder keeps the index inside g.Army.
void refreshSelection(int16_t side) {
    sortSelectedStack(side);
    const ArmyRec& leader = g.Army[gSelection[side].nLeader % kMaxArmies];
    computeStackMovement(side, leader.nDestX, leader.nDestY);
    buildArmyBar(gArmyBar);
    wakeSelectedStack(side);
}

} // namespace

// The order of these writes is the message layout: msgSyncSelection reads the fields back in the
// same order, so a change here needs the same change there.
void packSelectionFields(const SelectionRec& sel, uint8_t (&out)[kSelectionSyncBytes]) {
    uint8_t* p = out;
    put16(p, sel.nLeader);
    put16(p, sel.nHeroArmy);
    for (int i = 0; i < kStackMembers; ++i) put16(p, sel.nArmy[i]);
    put16(p, static_cast<uint16_t>(sel.nMaxMoves));
    put16(p, static_cast<uint16_t>(sel.nMovesLeft));
    put16(p, sel.nCount);
    put16(p, sel.wMoveFlags);
    put16(p, sel.nMoveMode);
    put16(p, sel.nViewRadius);
    std::memcpy(p, sel.bMemberFlies, sizeof sel.bMemberFlies);
    p += sizeof sel.bMemberFlies;
    *p = sel.bAllInvisible;
}

bool isFlyingArmy(int16_t army, int16_t side) {
    if (army < 1 || army >= kMaxArmies || side < 0 || side >= kSides) return false;
    const unsigned slot = armySlot(g.Army[army]);
    return slot < unsigned(kArmyTypeSlots) && g.ArmyType[side][slot].nMoveKind == MOVE_KIND_FLY;
}

void aiSelectStack(const uint16_t (&list)[kStackMembers]) {
    if (!aiSideValid()) return;
    AiSelectStackMsg msg{static_cast<uint16_t>(gAiCurSide), {}};
    std::copy(std::begin(list), std::end(list), msg.nArmy);
    postWorldMessage(MSG_AI_SELECT_STACK, &msg, sizeof msg);
}

// Runs when the message is handled, so the selection changes here and not in aiSelectStack. Sides
// played by a person are refused, which keeps their own selection untouched.
void msgAiSelectStack(uint16_t side, const uint16_t (&list)[kStackMembers]) {
    if (side >= kPlayingSides || g.Side[side].nController == kControllerPerson)
        return xDebugLog(0, "computer selection of side %u refused: not a computer side\n", side);
    SelectionRec& sel = gSelection[side];
    std::memset(sel.nArmy, 0, sizeof sel.nArmy);
    int n = 0;
    uint16_t leader = 0;
    // Gaps are closed while copying: {0, 12, 0, 7} gives members 12, 7 and a count of 2. On equal
    // type slots the earlier entry stays leader, because only a higher slot replaces it.
    for (uint16_t army : list) {
        if (army == 0 || army >= kMaxArmies) continue;
        sel.nArmy[n++] = army;
        if (!leader || armySlot(g.Army[army]) > armySlot(g.Army[leader])) leader = army;
    }
    sel.nCount = static_cast<uint16_t>(n);
    sel.nLeader = leader;
    refreshSelection(static_cast<int16_t>(side));
}

void aiSelectArmy(uint16_t army) {
    if (army == 0) return;
    const uint16_t list[kStackMembers] = {army};
    aiSelectStack(list);
}

// Gathers armies of the computer side on the same cell with the same task and arguments as the
// given one. That army takes entry 0, so it is included even when more than kStackMembers would
// match.
void aiSelectTaskGroup(int16_t army) {
    if (army <= 0 || army >= kMaxArmies || !aiSideValid()) return;
    const ArmyRec& first = g.Army[army];
    uint16_t list[kStackMembers] = {static_cast<uint16_t>(army)};
    int n = 1;
    for (int i = armyCount() - 1; i >= 0 && n < kStackMembers; --i) {
        const ArmyRec& a = g.Army[i];
        if (i == army || !armyInUse(a) || int(armySide(a)) != gAiCurSide || a.nX != first.nX ||
            a.nY != first.nY)
            continue;
        // Without the hook no army is held back; with it, armies it reports are left out of the
        // group.
        if (sameTask(a, first) &&
            !(gWorldServices.aiIsInAGradeStack && gWorldServices.aiIsInAGradeStack(static_cast<int16_t>(i))))
            list[n++] = static_cast<uint16_t>(i);
    }
    aiSelectStack(list);
}

void aiDeselectStack() {
    const SideMsg msg{static_cast<uint16_t>(gAiCurSide)};
    postWorldMessage(MSG_DESELECT_STACK, &msg, sizeof msg);
}

// Four rounds returning 7 wins each give 28 * 100 / 40 = 70. Without the estimate hook the result
// is 0.
int16_t aiWinPercent(uint16_t x, uint16_t y) {
    int wins = 0;
    for (int i = 0; i < kTrialRounds; ++i)
        if (gWorldRuleServices.estimateWinChance)
            wins += gWorldRuleServices.estimateWinChance(gAiCurSide, static_cast<int16_t>(x),
                                                         static_cast<int16_t>(y));
    return static_cast<int16_t>(wins * 100 / (kTrialRounds * kTrialsPerRound));
}

// Each member gets its own message built from a full copy of its record, so fields other than the
// task and its arguments go out with their present values.
void aiSetStackTask(uint8_t task, uint8_t a, uint8_t b, uint8_t c) {
    if (!aiSideValid()) return;
    const SelectionRec& sel = gSelection[gAiCurSide];
    for (int i = 0; i < sel.nCount && i < kStackMembers; ++i) {
        const uint16_t army = sel.nArmy[i];
        if (army == 0 || army >= kMaxArmies) continue;
        ArmyRec planned = g.Army[army];
        planned.aiTask = task;
        planned.aiTaskArg[0] = a;
        planned.aiTaskArg[1] = b;
        planned.aiTaskArg[2] = c;
        postArmyPlan(army, planned);
    }
}

void aiClearTask(uint16_t army) {
    if (army == 0 || army >= kMaxArmies) return;
    ArmyRec planned = g.Army[army];
    planned.aiTask = 0;
    std::memset(planned.aiTaskArg, 0, sizeof planned.aiTaskArg);
    postArmyPlan(army, planned);
}

int16_t tileDistance(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    const double dx = x1 - x2, dy = y1 - y2;
    return static_cast<int16_t>(std::sqrt(dx * dx + dy * dy));
}

// Only armies without a task are given a home, and they keep the old one when no city stands.
void aiAssignHomeCities() {
    for (int i = armyCount() - 1; i >= 0; --i) {
        ArmyRec a = g.Army[i];
        if (!armyInUse(a) || int(armySide(a)) != gAiCurSide || a.aiTask != 0) continue;
        const int16_t home =
            nearestCityEuclid(static_cast<uint16_t>(a.nX), static_cast<uint16_t>(a.nY), false);
        if (home < 0) continue;
        a.nHomeCity = static_cast<int8_t>(home);
        postArmyPlan(static_cast<uint16_t>(i), a);
    }
}

// Distances are compared after truncation and the first city wins a tie: offsets (3, 1) and (3, 0)
// both count as 3, so the lower index is taken. Level 0 marks a razed city.
int16_t nearestCityEuclid(uint16_t x, uint16_t y, bool includeRazed) {
    int16_t best = -1;
    int bestDistance = 10000;
    for (int i = 0; i < cityCount(); ++i) {
        const CityRec& c = g.City[i];
        if (c.nLevel == 0 && !includeRazed) continue;
        const int d = tileDistance(static_cast<int16_t>(x), static_cast<int16_t>(y), c.nX, c.nY);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int16_t>(i);
        }
    }
    return best;
}

// A city covers its top-left cell and the next one each way: at (10, 20) it holds x 10-11 and y
// 20-21. The map cell must show a city too, even when razed ones are included.
int16_t cityAtTile(uint16_t x, int16_t y, bool includeRazed) {
    const MapCell* cell = mapCellAt(x, y);
    if (!cell || cellFeature(*cell) != FEATURE_CITY) return -1;
    for (int i = 0; i < cityCount(); ++i) {
        const CityRec& c = g.City[i];
        if ((c.nLevel != 0 || includeRazed) && int(x) >= c.nX && int(x) <= c.nX + 1 && y >= c.nY &&
            y <= c.nY + 1)
            return static_cast<int16_t>(i);
    }
    return -1;
}

// Starts at the leader's cell with the stack's own move flags and mode. The answer is 1 even when
// no search ran, so it tells nothing about success.
int16_t aiFloodFromStack(uint32_t budget) {
    if (!aiSideValid() || !gWorldRuleServices.findReachable) return 1;
    const SelectionRec& sel = gSelection[gAiCurSide];
    const ArmyRec& leader = g.Army[sel.nLeader % kMaxArmies];
    gWorldRuleServices.findReachable(gAiCurSide, leader.nX, leader.nY, budget, sel.wMoveFlags, sel.nMoveMode);
    return 1;
}

bool isProductionUnderway(uint16_t city) {
    if (city >= cityCount()) return false;
    const CityRec& c = g.City[city];
    // nCurSlot is the army type slot being built, as production stores it.
    if (c.nTurnsLeft == 0 || c.nCurSlot < 0 || c.nCurSlot >= kArmyTypeSlots) return false;
    const int16_t slot = c.nCurSlot;
    const int16_t turns = gWorldRuleServices.productionTurns
                              ? gWorldRuleServices.productionTurns(static_cast<int16_t>(city), c.nOwner, slot)
                              : g.ArmyType[c.nOwner % kSides][slot].nTurns;
    // A build with its full time still left has not progressed: with 4 turns needed, 4 left gives
    // false and 3 left gives true.
    return c.nTurnsLeft != turns;
}

// Moves at most one cell on each axis: from (10, 20) toward (15, 18) the result is (11, 20). A
// null pointer skips its axis.
void nearestFootprintTile(int16_t x, int16_t y, uint16_t* cx, uint16_t* cy) {
    if (cx && x > int(*cx)) ++*cx;
    if (cy && y > int(*cy)) ++*cy;
}

void broadcastArmy(uint16_t army) {
    if (army == 0 || army >= kMaxArmies || gNet.nPlayers <= 1) return;
    const SyncArmyMsg msg{static_cast<int16_t>(army), g.Army[army]};
    postWorldMessage(MSG_SYNC_ARMY, &msg, sizeof msg);
}

// Posted even with a single player, unlike broadcastArmy, because the plan takes effect only
// through the handler.
void postArmyPlan(uint16_t army, const ArmyRec& planned) {
    if (army == 0 || army >= kMaxArmies) return;
    const SyncArmyMsg msg{static_cast<int16_t>(army), planned};
    postWorldMessage(MSG_AI_ARMY_PLAN, &msg, sizeof msg);
}

void broadcastCity(uint16_t city) {
    if (city >= kMaxCities || gNet.nPlayers <= 1) return;
    const SyncCityMsg msg{static_cast<int16_t>(city), g.City[city]};
    postWorldMessage(MSG_SYNC_CITY, &msg, sizeof msg);
}

void broadcastSelection() {
    const int16_t side = g.nCurSide;
    if (side < 0 || side >= kPlayingSides) return;
    SyncSelectionMsg msg{};
    msg.nSide = static_cast<uint16_t>(side);
    packSelectionFields(gSelection[side], msg.abSelection);
    postWorldMessage(MSG_SYNC_SELECTION, &msg, sizeof msg);
}

// Player 0 is the host and holds the source record, so it ignores the copy. The record is checked
// before anything is written.
void msgSyncArmy(int16_t army, const ArmyRec& record) {
    if (gNet.nLocalPlayer == 0 || army < 1 || army >= kMaxArmies) return;
    if (const char* fault = armyRecordFault(record, gMapHeader, g.nCity))
        return xDebugLog(0, "Copy of army %d refused: it %s\n", army, fault);
    const ArmyRec before = g.Army[army];
    g.Army[army] = record;
    // Loops stop at g.nArmy, so it must cover a new army: record 57 with a count of 50 raises it
    // to 58. It isn't lowered here.
    if (army >= g.nArmy && armyInUse(record)) g.nArmy = static_cast<int16_t>(army + 1);
    // The host moves its armies between cells without a move: the cells they left and entered
    // show what stands on them again, as on the host.
    if (before.nX != record.nX || before.nY != record.nY || armyInUse(before) != armyInUse(record)) {
        restampCell(before.nX, before.nY);
        restampCell(record.nX, record.nY);
    }
}

void msgSyncCity(int16_t city, const CityRec& record) {
    if (gNet.nLocalPlayer == 0 || city < 0 || city >= kMaxCities) return;
    if (const char* fault = cityRecordFault(record, gMapHeader, g.nCity))
        return xDebugLog(0, "Copy of city %d refused: it %s\n", city, fault);
    g.City[city] = record;
}

// Fields are unpacked into a local record first, so a refused message leaves the side's selection
// as it was.
void msgSyncSelection(const uint8_t (&fields)[kSelectionSyncBytes], uint16_t side) {
    if (gNet.nLocalPlayer == 0) return;
    const uint8_t* p = fields;
    SelectionRec in{};
    in.nLeader = get16(p);
    in.nHeroArmy = get16(p);
    for (int i = 0; i < kStackMembers; ++i) in.nArmy[i] = get16(p);
    in.nMaxMoves = static_cast<int16_t>(get16(p));
    in.nMovesLeft = static_cast<int16_t>(get16(p));
    in.nCount = get16(p);
    in.wMoveFlags = get16(p);
    in.nMoveMode = get16(p);
    in.nViewRadius = get16(p);
    std::memcpy(in.bMemberFlies, p, sizeof in.bMemberFlies);
    in.bAllInvisible = p[sizeof in.bMemberFlies];

    bool valid = side < kPlayingSides && in.nLeader < kMaxArmies && in.nHeroArmy < kMaxArmies &&
                 in.nCount <= kStackMembers;
    for (int i = 0; i < kStackMembers; ++i) valid = valid && in.nArmy[i] < kMaxArmies;
    if (!valid) return xDebugLog(0, "Copy of a selection refused: a side, army or count past its table\n");
    SelectionRec& sel = gSelection[side];
    // Copies only the fields before nPathStep; those from there on are not in the message, and the
    // copy leaves this machine's values in place.
    std::memcpy(&sel, &in, offsetof(SelectionRec, nPathStep));
    refreshSelection(static_cast<int16_t>(side));
}
