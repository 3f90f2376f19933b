/*
 * Carries an attack from request to result on several machines. executeAttack posts the request
 * and pumps messages until the wait flag falls; meanwhile the host checks and reserves the target,
 * emits a movement step with a seed, and resolveAttack fights and applies the battle from that
 * seed. In a computer side's turn of a network game, two barriers line the players up before and
 * after the view. Requests, seeds and held cells are kept per side, but the wait flag and winner
 * are single and belong to the side in g.nCurSide.
 */
#include "rules/attack_requests.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>

#include "dialogs/event_log.h"
#include "engine/application.h"
#include "engine/debug_log.h"
#include "engine/dice.h"
#include "engine/net_session.h"
#include "engine/text_table.h"
#include "mapscreen/map_messages.h"
#include "mapscreen/map_view.h"
#include "mapscreen/move_undo.h"
#include "rules/battle_resolution.h"
#include "rules/city_capture.h"
#include "rules/combat_view.h"
#include "rules/message_authority.h"
#include "rules/message_senders.h"
#include "rules/movement.h"
#include "rules/peer_waits.h"
#include "rules/tile_reservations.h"
#include "rules/war_armies.h"
#include "rules/war_view.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/selection.h"
#include "world/state_queries.h"

PendingAttackRec gPendingAttack[8];
uint32_t gAttackSeed[8];
uint8_t gAttackPending[8];
uint8_t bBattleUnderWay = 0;

namespace {

constexpr int16_t kNoWinner = -1; // 0xFFFF

// Set by executeAttack; cleared by the attack's result, by a battle that could not be fought, or
// by abortAttackWait.
uint8_t bAttackWait = 0;
int16_t nAttackWinner = kNoWinner;
uint8_t bCombatViewShown = 0;

// The cells the host holds for a side's attack, released exactly once by its result.
struct HeldTarget {
    bool bHeld = false;
    int16_t n = 0;
    int16_t x[4] = {}, y[4] = {};
};
HeldTarget gHeld[8];

// Starts out waiting so that arrivals received before this machine reaches the barrier are already
// counted.
struct Barrier {
    uint8_t bWaiting = 1; // cleared when every player has arrived
    uint8_t bArrived[kNetPlayerSlots] = {};
};
Barrier gReady, gDone;
CombatBarrierPumpFn gBarrierPump = nullptr;

// Taken from the system's random device rather than the game's dice, whose sequence follows from a
// seed the machines share.
uint16_t randomSeed(int16_t) {
    std::random_device device;
    return static_cast<uint16_t>(device());
}
BattleSeedSource gSeedSource = randomSeed;

bool validSide(int side) {
    return side >= 0 && side < kPlayingSides;
}

bool controlsSide(int16_t side) {
    return senderControlsSide(gNet.nLocalPlayer, side, gNet.nPlayers);
}

bool isHost() {
    return gNet.nLocalPlayer == 0;
}

void releaseHeld(int16_t side) {
    HeldTarget& held = gHeld[side];
    // The record is emptied after the release, so a second call cannot free cells that have since
    // been reserved for something else.
    if (!held.bHeld) return;
    releaseTiles(held.n, held.x, held.y);
    held = HeldTarget{};
}

// The target's cells: a city's four, else the one cell.
void holdTarget(int16_t side, int16_t x, int16_t y, int16_t city) {
    HeldTarget& held = gHeld[side];
    held = HeldTarget{};
    if (city >= 0) {
        const CityRec& c = g.City[city];
        held.n = 4;
        for (int corner = 0; corner < 4; ++corner) {
            // Corners 0 to 3 give the offsets (0,0), (1,0), (0,1) and (1,1) from the city's own
            // cell.
            held.x[corner] = static_cast<int16_t>(c.nX + corner % 2);
            held.y[corner] = static_cast<int16_t>(c.nY + corner / 2);
        }
        // Stores whether the reservation succeeded; after a refusal releaseHeld leaves the cells
        // alone.
        held.bHeld = reserveTiles(held.n, held.x, held.y, kReserveAttack);
    } else {
        held.n = 1;
        held.x[0] = x;
        held.y[0] = y;
        held.bHeld = getTileReservation(x, y) == 0;
        if (held.bHeld) reserveTile(x, y, kReserveAttack);
    }
}

// A target is a cell of another owner with an army or an unrazed city on it. It must also be
// unreserved, and the stack needs at least one movement point.
bool attackHasTarget(int16_t side, int16_t x, int16_t y) {
    const MapCell* cell = mapCellAt(x, y);
    if (!cell || static_cast<int16_t>(cellOwner(*cell)) == side) return false;
    const bool standingCity = cellFeature(*cell) == FEATURE_CITY && !cityCellRazed(*cell);
    if (!cellArmy(*cell) && !standingCity) return false;
    return getTileReservation(x, y) == 0 && gSelection[side].nMovesLeft > 0;
}

// Why the attack cannot come from the side's selected stack: its leader and members must stand
// together where their records and the map say, next to the target.
const char* attackerFault(int16_t side, int16_t x, int16_t y) {
    const SelectionRec& sel = gSelection[side];
    if (!isArmyIndex(sel.nLeader)) return "the side has no stack selected";
    const ArmyRec& leader = g.Army[sel.nLeader];
    const MapCell* at = mapCellAt(leader.nX, leader.nY);
    if (!armyInUse(leader) || int(armySide(leader)) != side || !at || !cellArmy(*at) ||
        int(cellOwner(*at)) != side)
        return "its stack is not where its records say";
    // The count is capped so that the loop stays inside the member array.
    const int members = std::min<int>(sel.nCount, kStackMembers);
    for (int i = 0; i < members; ++i) {
        const uint16_t m = sel.nArmy[i];
        if (!isArmyIndex(m) || !armyInUse(g.Army[m]) || int(armySide(g.Army[m])) != side ||
            g.Army[m].nX != leader.nX || g.Army[m].nY != leader.nY)
            return "its stack is not where its records say";
    }
    // Exactly one step, diagonals included: from (10,10) the cell (11,11) gives 1 and passes,
    // (12,10) gives 2 and fails, and the stack's own cell gives 0 and fails.
    if (std::max(std::abs(x - leader.nX), std::abs(y - leader.nY)) != 1)
        return "the target is not next to its stack";
    return nullptr;
}

// A player of -1 marks nobody and only repeats the test. Opening the barrier also wipes the
// arrivals, so its next use starts from none.
void arrive(Barrier& barrier, int16_t player) {
    if (player >= 0 && player < kNetPlayerSlots) barrier.bArrived[player] = 1;
    const int players = std::clamp<int>(gNet.nPlayers, 1, kNetPlayerSlots);
    for (int p = 0; p < players; ++p)
        if (!barrier.bArrived[p]) return;
    barrier.bWaiting = 0;
    std::memset(barrier.bArrived, 0, sizeof barrier.bArrived);
}

void playerLeft(Barrier& barrier, int16_t player) {
    if (player < 0 || player >= kNetPlayerSlots) return;
    // Later slots move down by one: when player 1 leaves, the flag of player 2 becomes that of
    // player 1.
    std::copy(barrier.bArrived + player + 1, barrier.bArrived + kNetPlayerSlots, barrier.bArrived + player);
    barrier.bArrived[kNetPlayerSlots - 1] = 0;
    // The test counts up to gNet.nPlayers, so it can open the barrier for a departure only once
    // that number has been lowered.
    if (barrier.bWaiting) arrive(barrier, -1);
}

bool barriersApply() {
    // The side is checked before it is used as an index into g.Side.
    return gNet.nPlayers > 1 && validSide(g.nCurSide) && g.Side[g.nCurSide].nController != kControllerPerson;
}

void passBarrier(Barrier& barrier, void (*post)()) {
    // The arrival is posted before waiting; if each machine waited first, none would ever announce
    // itself.
    post();
    PeerWait wait("the players at a battle's barrier");
    while (barrier.bWaiting && wait.going()) {
        if (gBarrierPump)
            gBarrierPump(false);
        else
            gVorn.xPumpOnce(false);
    }
    // Armed again even when the wait gave up, so the next battle's barrier holds.
    barrier.bWaiting = 1;
}

// The watchers of a computer side's battle start together; the view (or its end at once) follows.
void presentBattle(int16_t side) {
    if (barriersApply()) passBarrier(gReady, postCombatViewReady);
    combatViewOpen(side, gBattle[side], gBattleLog[side], gBattleBonus[side][0], gBattleBonus[side][1],
                   gBattleMod[side]);
}

// No battle could be fought (the stack had gone): the wait ends and the target is freed.
void endWithoutBattle(int16_t side) {
    // Only the current side can have an attacker waiting in executeAttack.
    if (side == g.nCurSide) {
        nAttackWinner = kNoWinner;
        bAttackWait = 0;
    }
    if (controlsSide(side)) postAttackResult(side);
}

} // namespace

int16_t executeAttack(int16_t side, int16_t x, int16_t y) {
    if (!validSide(side) || !gVorn.pHost) return kNoWinner; // no shell: the battle would never come
    const bool localHuman = g.Side[side].nController == kControllerPerson && side == g.nCurSide;
    // Undo is dropped before the checks, so even a refused attack ends the chance to take back a
    // move.
    discardMoveUndo();
    // An early local answer for the player; the host tests the reservation again in
    // attackHasTarget.
    if (getTileReservation(x, y)) {
        if (localHuman) {
            postMapMessage(gTextTable.xGetString(191, 0), 25);
            postMapMessage(gTextTable.xGetString(191, 1), 30);
        }
        return kNoWinner;
    }
    if (gSelection[side].nMovesLeft < 1) {
        if (localHuman) {
            postMapMessage(gTextTable.xGetString(190, 0), 25);
            postMapMessage(gTextTable.xGetString(190, 1), 30);
        }
        return kNoWinner;
    }
    // The wait state is set up before the request goes out, so that an answer handled early is not
    // overwritten.
    bAttackWait = 1;
    bCombatViewShown = 0;
    nAttackWinner = kNoWinner;
    postAttack(side, x, y);
    // Once the battle is shown here the wait is this machine's own: the view, then the capture choice.
    PeerWait wait("the host's battle of an attack");
    while (bAttackWait && wait.going(bCombatViewShown != 0)) gVorn.xPumpOnce(bCombatViewShown != 0);
    // A flag still set means the wait gave up, and then a winner already stored is not reported.
    return bAttackWait ? kNoWinner : nAttackWinner;
}

void abortAttackWait(int16_t flag) {
    if (flag != 0 || !bAttackWait) return;
    bAttackWait = 0;
    nAttackWinner = kNoWinner;
}

void msgAttack(int16_t side, int16_t x, int16_t y) {
    if (!validSide(side)) return;
    bBattleUnderWay = 1;
    PendingAttackRec& rec = gPendingAttack[side];
    rec.nX = x;
    rec.nY = y;
    // The bounds test comes first because the coordinates arrive in a message and may lie off the
    // map.
    rec.nCity = mapInBounds(x, y) ? cityAt(x, y) : -1;
    if (!isHost()) return;
    // One attack per side at a time: a new request gives up what the last one still held.
    releaseHeld(side);
    // Marked before the checks on purpose: a refused request still yields a step, of the kind for
    // an attack on nothing, instead of silence.
    gAttackPending[side] = 1;
    const int16_t city = rec.nCity;
    // The target stays at -1 -1 until the checks pass; takePendingAttackStep reads that as no
    // attack.
    rec.nX = rec.nY = -1;
    if (!attackHasTarget(side, x, y)) return;
    if (const char* why = attackerFault(side, x, y)) {
        xDebugLog(0, "attack of side %d on %d,%d refused: %s\n", side, x, y, why);
        return;
    }
    rec.nX = x;
    rec.nY = y;
    // An attack costs two points, or the last one: 5 left costs 2, 1 left costs 1. Zero was
    // already refused by attackHasTarget.
    rec.nCost = static_cast<uint16_t>(std::min<int>(gSelection[side].nMovesLeft, 2));
    holdTarget(side, x, y, city);
}

void clearPendingAttacks() {
    // Only the flags go; cells in gHeld stay reserved until a result or releaseAttackTarget frees
    // them.
    std::memset(gAttackPending, 0, sizeof gAttackPending);
}

bool takePendingAttackStep(int16_t side, MoveStepRec& step) {
    if (!validSide(side) || !gAttackPending[side]) return false;
    // Cleared at once, so one request gives one step.
    gAttackPending[side] = 0;
    const PendingAttackRec& rec = gPendingAttack[side];
    step = MoveStepRec{};
    step.nSide = static_cast<int8_t>(side);
    if (rec.nX < 0 && rec.nY < 0) {
        step.nKind = STEP_ATTACK_NOTHING;
        return true;
    }
    step.nKind = STEP_ATTACK;
    step.nSpent = static_cast<int8_t>(rec.nCost);
    step.nX = static_cast<uint16_t>(rec.nX);
    step.nY = static_cast<uint16_t>(rec.nY);
    step.wSeed = gSeedSource ? gSeedSource(side) : 0;
    return true;
}

void setAttackSeed(int16_t side, uint16_t seed) {
    if (validSide(side)) gAttackSeed[side] = seed;
}

void resolveAttack(int16_t side, int16_t x, int16_t y) {
    if (!validSide(side)) return;
    // A negative coordinate stands for an attack on nothing: there is no battle and no result to
    // post, only the wait to end.
    if (x < 0 || y < 0) {
        if (side == g.nCurSide) {
            bAttackWait = 0;
            nAttackWinner = kNoWinner;
        }
        return;
    }
    // Must precede setupBattle and the simulation. Machines agree on the outcome only if they make
    // the same rolls in the same order after this point.
    xSetRandomSeed(gAttackSeed[side]);
    BattleRec& battle = gBattle[side];
    BattleLogRec& log = gBattleLog[side];
    if (!setupBattle(side, x, y, battle)) {
        endWithoutBattle(side);
        return;
    }
    resetFighters(battle);
    simulateBattle(battle, log, false);
    applyBattleResult(battle, log);
    if (side == g.nCurSide) {
        // The winner is known here, but executeAttack returns it only after the result message has
        // cleared the wait, once the view and any capture choice are over.
        nAttackWinner = static_cast<int16_t>(log.nResult);
        bCombatViewShown = 1;
        presentBattle(side);
        return;
    }
    // Battles of a side not on turn get no view, so the map is refreshed and the result posted at
    // once.
    showMapAfterBattle(side, -1, -1);
    followMove(side, x, y, false);
    if (controlsSide(side)) postAttackResult(side);
}

void combatViewFinish(int16_t side) {
    if (!validSide(side)) return;
    if (barriersApply()) passBarrier(gDone, postCombatViewDone);
    bBattleUnderWay = 0;
    gEventLogPanel.redrawIfDirty();
    const BattleLogRec& log = gBattleLog[side];
    const bool person = validSide(g.nCurSide) && g.Side[g.nCurSide].nController == kControllerPerson;
    // The capture choice needs a won battle, a city and a person on turn. Here no result is posted
    // beside it, so the target stays held while the choice is open.
    if (log.nResult == 1 && log.nCity >= 0 && person)
        cityCapturedOpen(gBattle[side], gBattleLog[side]);
    else if (controlsSide(side))
        postAttackResult(side);
}

void msgAttackResult(int16_t side) {
    if (!validSide(side)) return;
    // Done before the test for the current side, because the host holds cells for other sides'
    // attacks as well.
    if (isHost()) releaseHeld(side);
    if (side != g.nCurSide) return;
    bAttackWait = 0;
    showMapAfterBattle(side, gPendingAttack[side].nX, gPendingAttack[side].nY);
}

void releaseAttackTarget(int16_t side) {
    if (validSide(side) && isHost()) releaseHeld(side);
}

void msgCombatViewReady(int16_t player) {
    arrive(gReady, player);
}

void msgCombatViewDone(int16_t player) {
    arrive(gDone, player);
}

void combatViewPlayerLeft(int16_t player) {
    // Both barriers shift, whichever is in use, since the player numbers change for both.
    playerLeft(gReady, player);
    playerLeft(gDone, player);
}

void resetCombatViewBarriers() {
    gReady = Barrier{};
    gDone = Barrier{};
}

void setCombatBarrierPump(CombatBarrierPumpFn pump) {
    gBarrierPump = pump;
}

void releaseCombatViewBarriers() {
    for (Barrier* barrier : {&gReady, &gDone}) {
        // The barriers stay open until passBarrier arms them again or they are reset.
        barrier->bWaiting = 0;
        std::memset(barrier->bArrived, 0, sizeof barrier->bArrived);
    }
}

bool combatViewBarriersApply() {
    return barriersApply();
}

bool combatViewBarrierPassed(bool done) {
    return !(done ? gDone : gReady).bWaiting;
}

void setBattleSeedSource(BattleSeedSource source) {
    // Null restores the random source.
    gSeedSource = source ? source : randomSeed;
}
