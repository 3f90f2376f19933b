/*
 * Keeps one selected stack per playing side in gSelection and carries out the messages that change
 * it. Selecting gathers armies from one cell that share a group id, picks a leader by rank, sorts
 * the members, has their movement computed and wakes them. The visited, skip and wants-orders
 * marks on the armies steer findNextStack, which offers stacks by distance from the side's last
 * cell; next, skip and done set marks first and then select its answer. Army number 0 stands for
 * no army in leaders, member slots and results.
 */
#include "world/selection.h"

#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/dialog_stack.h"
#include "engine/text_format.h"
#include "engine/text_table.h"
#include "world/army_alloc.h"
#include "world/army_bar.h"
#include "world/army_sound.h"
#include "world/file_folders.h"
#include "world/game_messages.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/rule_services.h"
#include "world/stack_movement.h"
#include "world/stack_primitives.h"
#include "world/state_queries.h"
#include "world/world_messages.h"
#include "world/world_services.h"

SelectionRec gSelection[8];
int16_t gLastStackX[8];
int16_t gLastStackY[8];

namespace {

// Start value of both nearest-army searches in findNextStack; a candidate must be closer than
// this, so the 9000 given to an army on the last cell still qualifies when nothing else does.
constexpr int kFarDistance = 10000;
constexpr int kSameCellDistance = 9000; // the stack just offered comes last
constexpr uint8_t kSelectSound = 5;
constexpr int kLogArmiesLost = 25;
constexpr int16_t kArmiesLostSound = 13;

bool validSide(int16_t side) {
    return side >= 0 && side < kPlayingSides;
}

int armyCount() {
    return g.nArmy < 0 ? 0 : (g.nArmy > kMaxArmies ? kMaxArmies : g.nArmy);
}

bool ofSide(const ArmyRec& a, int16_t side) {
    return armyInUse(a) && int(armySide(a)) == side;
}

int memberCount(const SelectionRec& sel) {
    return sel.nCount < kStackMembers ? sel.nCount : kStackMembers;
}

uint16_t rankOf(int16_t side, uint16_t army) {
    return g.Side[side % kSides].nArmyOrder[armySlot(g.Army[army % kMaxArmies])];
}

// Applies f to each member slot that holds an army record.
template <typename F>
void forEachMember(const SelectionRec& sel, F f) {
    for (int i = 0; i < memberCount(sel); ++i)
        if (sel.nArmy[i] > 0 && sel.nArmy[i] < kMaxArmies) f(g.Army[sel.nArmy[i]]);
}

bool personAtTurn(int16_t side) {
    return side == g.nCurSide && g.Side[side].nController == kControllerPerson;
}

void refreshWindow() {
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}

// Armies left on water with nothing to carry them leave play when their stack is selected.
bool removeStrandedArmies(int16_t side, int16_t x, int16_t y, bool deferNotice) {
    // A true result makes msgSelectStack give up, since armies of the requested cell are leaving
    // play; without the rule service nothing counts as stranded.
    if (!gWorldRuleServices.isArmyStranded) return false;
    uint16_t listed[kStackMembers];
    const int16_t n = armiesAt(x, y, listed);
    int16_t removed = 0;
    for (int i = 0; i < n && i < kStackMembers; ++i) {
        if (!gWorldRuleServices.isArmyStranded(side, static_cast<int16_t>(listed[i]))) continue;
        const ArmyMsg request{listed[i]};
        postWorldMessage(MSG_REMOVE_ARMY_REQUEST, &request, sizeof request);
        ++removed;
    }
    if (removed == 0) return false;
    // A deferred loss passes on its count and cell and shows nothing here. Otherwise text and
    // sound are limited to the side at turn or in view, while the log entry is made whichever side
    // lost armies.
    if (deferNotice) {
        callWorldService(gWorldServices.deferArmyLossNotice, side, removed, x, y);
    } else {
        if (side == g.nCurSide || side == g.nViewSide) {
            char notice[80];
            xFormatText(notice, sizeof notice, gTextTable.xGetString(249, removed == 1 ? 0 : 1), {removed});
            callWorldService(gWorldServices.postMapMessage, static_cast<const char*>(notice), int16_t{20});
            callWorldService(gWorldServices.playSoundEffect, kArmiesLostSound, int16_t{-1});
        }
        callWorldService(gWorldServices.logEvent, int16_t{kLogArmiesLost}, side, removed, "", x, y);
    }
    callWorldService(gWorldServices.stopMoveAll);
    return true;
}

void showTutorialTips(const SelectionRec& sel, int16_t x, int16_t y) {
    if (!g.bTutorial) return;
    // One tip per selection at most: grouping comes first, and movement waits for a later
    // selection that takes in as many armies as stand on the cell.
    if (!(g.byTipShown[1] & 0x40)) {
        g.byTipShown[1] |= 0x40;
        callWorldService(gWorldServices.tipWindow, "Groupings", "T_GRPALL.TXT");
    } else if (!(g.byTipShown[0] & 0x10) && sel.nCount == armiesAt(x, y, nullptr)) {
        g.byTipShown[0] |= 0x10;
        callWorldService(gWorldServices.tipWindow, "Movement", "T_MOVE.TXT");
    }
}

void followSelection(int16_t side, bool delayed) {
    const SelectionRec& sel = gSelection[side];
    const ArmyRec& leader = g.Army[sel.nLeader];
    callWorldService(gWorldServices.keepStackInView, leader.nX, leader.nY, delayed);
    callWorldService(gWorldServices.updateStatusBar, int16_t{1});
    refreshWindow();
    playArmySound(static_cast<int16_t>(sel.nLeader), kSelectSound);
    showTutorialTips(sel, leader.nX, leader.nY);
}

} // namespace

bool isStackMember(int16_t side, int16_t army) {
    if (!validSide(side) || army <= 0) return false;
    const SelectionRec& sel = gSelection[side];
    for (int i = 0; i < memberCount(sel); ++i)
        if (sel.nArmy[i] == static_cast<uint16_t>(army)) return true;
    return false;
}

void clearSelectedStack(int16_t side) {
    if (!validSide(side)) return;
    // The member list, hero and path stay behind as old data; nLeader 0 and nCount 0 mark the
    // stack as empty, so test those before reading the rest.
    gSelection[side].nLeader = 0;
    gSelection[side].nCount = 0;
    gSelection[side].nFrame = 0;
}

void clearAllSelections() {
    for (int16_t s = 0; s < kPlayingSides; ++s) clearSelectedStack(s);
}

void resetStackSelections() {
    clearAllSelections();
    for (int i = 0; i < armyCount(); ++i) {
        armyVisited.set(g.Army[i], 0);
        armySkip.set(g.Army[i], 0);
    }
    for (int s = 0; s < kPlayingSides; ++s) {
        const int16_t capital = g.Side[s].nCapital;
        if (!g.Side[s].bAlive || capital < 0 || capital >= g.nCity) continue;
        gLastStackX[s] = g.City[capital].nX;
        gLastStackY[s] = g.City[capital].nY;
    }
}

void markStackVisited(int16_t side) {
    if (validSide(side)) forEachMember(gSelection[side], [](ArmyRec& a) { armyVisited.set(a, 1); });
}

void markStackSkipped(int16_t side) {
    if (validSide(side))
        forEachMember(gSelection[side], [](ArmyRec& a) {
            if (a.nX >= 0) armySkip.set(a, 1);
        });
}

void wakeSelectedStack(int16_t side) {
    if (!validSide(side)) return;
    SelectionRec& sel = gSelection[side];
    forEachMember(sel, [](ArmyRec& a) {
        armyWantsOrders.set(a, 1);
        armySkip.set(a, 0);
    });
    sel.nFrame = 0;
    // The first hero in list order is taken and ends the search, so msgSelectStack sorts before it
    // calls this.
    sel.nHeroArmy = 0;
    for (int i = 0; i < memberCount(sel) && !sel.nHeroArmy; ++i)
        if (sel.nArmy[i] && sel.nArmy[i] < kMaxArmies && armySlot(g.Army[sel.nArmy[i]]) == kHeroSlot)
            sel.nHeroArmy = sel.nArmy[i];
}

void sortArmyList(int16_t side, int16_t count, uint16_t* list) {
    if (!list || side < 0 || side >= kSides || count < 2) return;
    // The list may lie in a packed record: sorted in an aligned copy.
    std::vector<uint16_t> armies(static_cast<std::size_t>(count));
    std::memcpy(armies.data(), list, armies.size() * sizeof armies[0]);
    // Insertion sort: an army moves forward while the one before it has a smaller group, or the
    // same group and a strictly lower rank. Groups 1, 2, 2 with ranks 9, 3, 5 end as 2/5, 2/3,
    // 1/9. Equal pairs stop the move, which keeps the sort stable.
    for (std::size_t i = 1; i < armies.size(); ++i)
        for (std::size_t j = i; j > 0; --j) {
            const uint8_t group = g.Army[armies[j] % kMaxArmies].nGroup;
            const uint8_t before = g.Army[armies[j - 1] % kMaxArmies].nGroup;
            if (!(before < group ||
                  (before == group && rankOf(side, armies[j - 1]) < rankOf(side, armies[j]))))
                break;
            std::swap(armies[j], armies[j - 1]);
        }
    std::memcpy(list, armies.data(), armies.size() * sizeof armies[0]);
}

void sortSelectedStack(int16_t side) {
    if (validSide(side) && gSelection[side].nCount >= 2)
        sortArmyList(side, static_cast<int16_t>(memberCount(gSelection[side])), gSelection[side].nArmy);
}

void sortFoundArmies(int16_t count) {
    if (count < 2) return;
    sortArmyList(static_cast<int16_t>(armySide(g.Army[gFoundArmies[0] % kMaxArmies])),
                 static_cast<int16_t>(count < kStackMembers ? count : kStackMembers), gFoundArmies);
}

void msgSelectStack(int16_t side, int16_t army, bool follow, bool delayed, bool pickUp, bool deferNotice) {
    if (!validSide(side) || army < 1 || army >= kMaxArmies || !ofSide(g.Army[army], side)) return;
    const ArmyRec& given = g.Army[army];
    if (given.nX < 0) return;
    const int16_t x = given.nX, y = given.nY;
    // Done before gSelection is touched: when armies are taken off, this function ends without
    // building a new selection.
    if (removeStrandedArmies(side, x, y, deferNotice)) return;

    SelectionRec& sel = gSelection[side];
    std::memset(sel.nArmy, 0, sizeof sel.nArmy);
    const uint8_t group = given.nGroup;
    int count = 0;
    bool givenJoined = false;
    uint16_t leader = 0;
    for (int i = armyCount() - 1; i >= 0 && count < kStackMembers; --i) {
        ArmyRec& a = g.Army[i];
        const bool isGiven = i == army;
        if (!ofSide(a, side) || a.nX != x || a.nY != y || !(isGiven || (group != 0 && a.nGroup == group)))
            continue;
        // Highest numbers are scanned first, so a large group could fill all 8 slots before the
        // given army is reached. With army 5 given and 5 to 14 in its group, 14 down to 8 take
        // seven slots, 7 and 6 are passed over, and 5 gets the last.
        if (!isGiven && !givenJoined && count == kStackMembers - 1)
            continue; // the last slot is the given army's
        givenJoined = givenJoined || isGiven;
        sel.nArmy[count++] = static_cast<uint16_t>(i);
        armyVisited.set(a, 1);
        // The strict comparison keeps the first found on equal rank, the higher army number. As
        // the members share one group, the sort below puts this same army in slot 0.
        if (!leader || rankOf(side, static_cast<uint16_t>(i)) > rankOf(side, leader))
            leader = static_cast<uint16_t>(i);
    }
    sel.nCount = static_cast<uint16_t>(count);
    sel.nLeader = leader;
    sortSelectedStack(side);
    computeStackMovement(side, g.Army[leader].nDestX, g.Army[leader].nDestY);
    if (side == g.nCurSide) buildArmyBar(gArmyBar);
    wakeSelectedStack(side);
    if (follow && personAtTurn(side)) followSelection(side, delayed);
    // The given army itself must be a hero; one elsewhere in the stack does not trigger the
    // pick-up.
    if (pickUp && armySlot(given) == kHeroSlot && gWorldRuleServices.pickUpTileItems)
        gWorldRuleServices.pickUpTileItems(x, y, army);
}

void msgDeselectStack(int16_t side) {
    if (!validSide(side) || gSelection[side].nLeader == 0) return;
    clearSelectedStack(side);
    if (personAtTurn(side)) {
        callWorldService(gWorldServices.updateStatusBar, int16_t{0});
        refreshWindow();
    }
}

void msgNextStack(int16_t side) {
    if (!validSide(side)) return;
    if (gSelection[side].nLeader) {
        // Marking has to precede clearing, because markStackVisited walks the members by the count
        // that the clear sets to 0.
        markStackVisited(side);
        clearSelectedStack(side);
    }
    const uint16_t next = findNextStack(side, false);
    if (next) msgSelectStack(side, static_cast<int16_t>(next), true, false, true, false);
    if (side == g.nCurSide) {
        callWorldService(gWorldServices.updateStatusBar, static_cast<int16_t>(next ? 1 : 0));
        if (next) callWorldService(gWorldServices.followMove, side, g.Army[next].nX, g.Army[next].nY);
        refreshWindow();
    }
}

void msgSkipStack(int16_t side) {
    // The skip mark keeps these armies out of findNextStack until wakeSelectedStack or
    // resetStackSelections clears it, so it must be set before msgNextStack drops the selection
    // and searches.
    markStackSkipped(side);
    msgNextStack(side);
}

void msgStackDone(int16_t side) {
    if (!validSide(side)) return;
    // Without the wants-orders mark findNextStack no longer offers these armies; selecting one
    // directly sets it again. Group 1 is non-zero, so finished armies sharing a cell are later
    // selected together.
    forEachMember(gSelection[side], [](ArmyRec& a) {
        armyWantsOrders.set(a, 0);
        a.nGroup = 1;
    });
    msgNextStack(side);
}

void msgSetGroups(int16_t side, int16_t count, const uint16_t* armies, const uint16_t* groups,
                  uint16_t select) {
    if (!validSide(side) || count < 0 || count > kStackMembers || !armies || !groups) return;
    for (int i = 0; i < count; ++i) {
        uint16_t army, group; // the lists come from a packed payload
        std::memcpy(&army, armies + i, sizeof army);
        std::memcpy(&group, groups + i, sizeof group);
        // Entries that are no army of this side are passed over and the rest still apply. The
        // group is cut to its low byte: 257 is stored as 1, and 256 as 0, which leaves the army on
        // its own.
        if (army > 0 && army < kMaxArmies && ofSide(g.Army[army], side))
            g.Army[army].nGroup = static_cast<uint8_t>(group);
    }
    msgSelectStack(side, static_cast<int16_t>(select), true, true, true, false);
}

void msgSetDestination(int16_t side, int16_t x, int16_t y) {
    if (!validSide(side) || gSelection[side].nLeader == 0) return;
    SelectionRec& sel = gSelection[side];
    const bool clear = !mapInBounds(x, y);
    // The armies must carry the destination before the search, as buildStackPath is handed the
    // side and no coordinates.
    forEachMember(sel, [&](ArmyRec& a) {
        a.nDestX = clear ? kNoDestination : x;
        a.nDestY = clear ? kNoDestination : y;
    });
    // Every machine builds the path: a destination it cannot reach is cleared from the armies, and
    // the machines that skipped the search kept it and fell out of step.
    if (!clear) {
        // Result layout: out[0] the affordable steps, out[1] to out[200] the moves left after each
        // step, from out[201] the x, y pairs. Step index 3 thus has its cost in out[4] and its
        // cell in out[207] and out[208]. The buffer is static, so it is zeroed to drop the
        // previous path.
        static uint16_t out[1 + kMaxPathSteps + 2 * kMaxPathSteps];
        std::memset(out, 0, sizeof out);
        int16_t n = gWorldRuleServices.buildStackPath ? gWorldRuleServices.buildStackPath(side, out) : 0;
        if (n > kMaxPathSteps) n = kMaxPathSteps;
        if (n > 0) {
            sel.nPathStep = 0;
            sel.nPathLen = static_cast<uint16_t>(n);
            sel.nPathAffordable = out[0];
            sel.nDestX = x;
            sel.nDestY = y;
            for (int i = 0; i < n; ++i) {
                sel.nPath[i][0] = static_cast<int16_t>(out[1 + kMaxPathSteps + 2 * i]);
                sel.nPath[i][1] = static_cast<int16_t>(out[2 + kMaxPathSteps + 2 * i]);
                sel.nPathCost[i] = out[1 + i];
            }
        } else {
            forEachMember(sel, [](ArmyRec& a) { a.nDestX = a.nDestY = kNoDestination; });
        }
        if (n <= 0) sel.nPathStep = sel.nPathLen = sel.nPathAffordable = 0;
    } else {
        sel.nPathStep = sel.nPathLen = sel.nPathAffordable = 0;
    }
    refreshWindow();
}

uint16_t findNextStack(int16_t side, bool peek) {
    if (!validSide(side)) return 0;
    int bestNew = kFarDistance, bestSeen = kFarDistance;
    uint16_t fresh = 0, seen = 0;
    for (int i = armyCount() - 1; i >= 0; --i) {
        const ArmyRec& a = g.Army[i];
        if (!ofSide(a, side) || a.nX < 0 || a.nY < 0 || !armyWantsOrders(a) || armySkip(a)) continue;
        int d = std::abs(a.nX - gLastStackX[side]) + std::abs(a.nY - gLastStackY[side]);
        if (d == 0) d = kSameCellDistance;
        // Unvisited and visited armies are searched separately, and on equal distance the higher
        // number is kept. From last cell (10, 10), an unvisited army at (13, 14), distance 7,
        // beats a visited one at (11, 10), distance 1, because fresh is preferred below.
        if (!armyVisited(a) && d < bestNew) {
            bestNew = d;
            fresh = static_cast<uint16_t>(i);
        } else if (armyVisited(a) && d < bestSeen) {
            bestSeen = d;
            seen = static_cast<uint16_t>(i);
        }
    }
    const uint16_t next = fresh ? fresh : seen;
    if (!next || peek) return next;
    gLastStackX[side] = g.Army[next].nX;
    gLastStackY[side] = g.Army[next].nY;
    // The new round clears the marks of the whole side, including the army returned here, which
    // msgSelectStack marks again.
    if (!fresh)
        for (int i = 0; i < armyCount(); ++i)
            if (ofSide(g.Army[i], side)) armyVisited.set(g.Army[i], 0);
    return next;
}
