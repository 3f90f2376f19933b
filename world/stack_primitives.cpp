/*
 * Handles armies that share a cell or a group id. Finding a leader fills the shared gFoundArmies,
 * so a later call overwrites the earlier result. Disbanding runs in two stages: askDisbandStack
 * opens a box whose answer comes back through onDisbandAnswer, and the armies are then given up
 * through posted messages, not changed here.
 */
#include "world/stack_primitives.h"

#include <cstring>

#include "engine/text_format.h"
#include "engine/text_table.h"
#include "world/army_alloc.h"
#include "world/file_record_io.h"
#include "world/game_messages.h"
#include "world/game_state.h"
#include "world/state_queries.h"
#include "world/world_messages.h"
#include "world/world_services.h"

uint16_t gFoundArmies[kStackMembers];

namespace {

constexpr uint8_t kFirstPlayerGroup = 2;
constexpr uint8_t kLastPlayerGroup = 254;

// Bounds the stored count so that loops over g.Army stay inside the array.
int armyCount() {
    return g.nArmy < 0 ? 0 : (g.nArmy > kMaxArmies ? kMaxArmies : g.nArmy);
}

int16_t currentSide() {
    return g.nCurSide >= 0 && g.nCurSide < kPlayingSides ? g.nCurSide : -1;
}

void onDisbandAnswer(int16_t answer) {
    disbandSelectedStack(answer == 1);
}

} // namespace

uint16_t stackLeaderAt(int16_t x, int16_t y, int16_t* count) {
    const int16_t n = armiesAt(x, y, gFoundArmies);
    if (count) *count = n;
    if (n < 1) return 0;
    // Ranks are looked up by army slot in the first army's side. The strict comparison below keeps
    // the earlier army on a tie.
    const uint16_t* rank = g.Side[armySide(g.Army[gFoundArmies[0]]) % kSides].nArmyOrder;
    uint16_t leader = gFoundArmies[0];
    for (int i = 1; i < n && i < kStackMembers; ++i)
        if (rank[armySlot(g.Army[gFoundArmies[i]])] > rank[armySlot(g.Army[leader])])
            leader = gFoundArmies[i];
    return leader;
}

uint8_t findFreeGroupId() {
    // Armies with a negative x hold no id. Without a valid current side nothing matches -1, so the
    // result is 2.
    bool taken[256] = {};
    const int16_t side = currentSide();
    for (int i = armyCount() - 1; i >= 0; --i) {
        const ArmyRec& a = g.Army[i];
        if (armyInUse(a) && int(armySide(a)) == side && a.nX >= 0) taken[a.nGroup] = true;
    }
    for (int id = kFirstPlayerGroup; id <= kLastPlayerGroup; ++id)
        if (!taken[id]) return static_cast<uint8_t>(id);
    return 0;
}

void msgClearSingleGroups(int16_t side) {
    if (side < 0 || side >= kSides) return;
    // One pass counts the carriers of each id and notes the last one. Where the count is 1, that
    // last army is the only carrier, so no second search is needed.
    int carriers[256] = {};
    int16_t lastArmy[256] = {};
    for (int i = 1; i < armyCount(); ++i) {
        const ArmyRec& a = g.Army[i];
        if (!armyInUse(a) || int(armySide(a)) != side || a.nX < 0 || a.nGroup < kFirstPlayerGroup) continue;
        ++carriers[a.nGroup];
        lastArmy[a.nGroup] = static_cast<int16_t>(i);
    }
    for (int id = kFirstPlayerGroup; id <= kLastPlayerGroup; ++id)
        if (carriers[id] == 1) g.Army[lastArmy[id]].nGroup = 0;
}

void askDisbandStack() {
    const int16_t side = currentSide();
    if (side < 0 || gSelection[side].nLeader == 0) return;
    const SelectionRec& sel = gSelection[side];
    char title[80], line1[80], line2[80], line3[80], line4[80];
    copyText(title, gTextTable.xGetString(192, 0));
    copyText(line1, gTextTable.xGetString(192, 1));
    copyText(line2, gTextTable.xGetString(192, 2));
    xFormatText(line3, sizeof line3, gTextTable.xGetString(192, sel.nCount == 1 ? 3 : 4), {sel.nCount});
    copyText(line4, gTextTable.xGetString(192, 5));
    // The fourth line appears only when the stack has a hero. The side is not passed on, so the
    // answer applies to the side current when it arrives.
    callWorldService(gWorldServices.confirmBox, title, line1, line2, line3, sel.nHeroArmy ? line4 : nullptr,
                     onDisbandAnswer, int16_t{0}, int16_t{0});
}

void disbandSelectedStack(bool yes) {
    const int16_t side = currentSide();
    if (!yes || side < 0) return;
    const SelectionRec& sel = gSelection[side];
    const int count = sel.nCount < kStackMembers ? sel.nCount : kStackMembers;
    uint16_t members[kStackMembers];
    // Copied before the deselect message is posted, so the requests below do not depend on what
    // that message does to the selection.
    std::memcpy(members, sel.nArmy, sizeof members);
    const SideMsg deselect{static_cast<uint16_t>(side)};
    postWorldMessage(MSG_DESELECT_STACK, &deselect, sizeof deselect);
    for (int i = 0; i < count; ++i) {
        const ArmyMsg request{members[i]};
        postWorldMessage(MSG_DISBAND_ARMY_REQUEST, &request, sizeof request);
    }
    char notice[80];
    xFormatText(notice, sizeof notice, gTextTable.xGetString(193, count == 1 ? 0 : 1), {count});
    callWorldService(gWorldServices.postMapMessage, static_cast<const char*>(notice), int16_t{20});
}
