/*
 * Changes the relations between pairs of sides and ranks sides by hatred for display. The turn
 * start and a declaration of war post messages, and the msg functions write the result into
 * g.Diplomacy and refresh the panel. Each side has its own row, so a pair's state is stored twice
 * and needs two messages. A lower state value is friendlier, and the comparisons below rest on
 * that order.
 */
#include "rules/diplomacy.h"

#include <algorithm>

#include "dialogs/diplomacy_panel.h"
#include "dialogs/event_log.h"
#include "engine/debug_log.h"
#include "rules/message_senders.h"
#include "rules/war_services.h"
#include "world/capitals.h"
#include "world/game_state.h"
#include "world/history_file.h"

namespace {

constexpr int16_t kDeclareWarLog = 18;
constexpr int16_t kTreacheryIncident = 1;

// Upper bounds are exclusive and must ascend, because the first match wins: hatred 4 is level 0, 5
// is level 1, and 90 or more falls past the table to level 8.
struct HatredBand {
    uint16_t nBelow;
    uint16_t nColour;
};
constexpr HatredBand kBands[kHatredLevels - 1] = {{5, 76},  {10, 75}, {15, 74}, {20, 73},
                                                  {30, 72}, {40, 71}, {60, 70}, {90, 69}};
constexpr uint16_t kMostHatedColour = 68;

// The news code of a new state: 13 allied, 11 peace, 12 war.
int16_t stateNews(uint16_t state) {
    return state == DIPLO_ALLIED ? 13 : state == DIPLO_PEACE ? 11 : 12;
}

// Accepts a side paired with itself; msgDeclareWar refuses that case separately.
bool validPair(int from, int to) {
    return from >= 0 && from < kPlayingSides && to >= 0 && to < kPlayingSides;
}

// The state both rows of the pair take, announced by the first.
void postPairState(int16_t side, int16_t other, int16_t state) {
    // Only the first message announces, so one change of a pair gives one log entry and one
    // history event.
    postDiplomacyState(side, other, state, 1);
    postDiplomacyState(other, side, state, 0);
}

} // namespace

uint16_t hatredLevel(uint16_t hatred) {
    for (uint16_t level = 0; level < kHatredLevels - 1; ++level)
        if (hatred < kBands[level].nBelow) return level;
    return kHatredLevels - 1;
}

uint16_t hatredColour(uint16_t level) {
    return level < kHatredLevels - 1 ? kBands[level].nColour : kMostHatedColour;
}

DiplomacyRowsRec buildDiplomacyRows(uint16_t side, uint16_t direction) {
    DiplomacyRowsRec rows{};
    rows.nSide = side;
    if (side >= kPlayingSides) return rows;
    for (uint16_t t = 0; t < kPlayingSides; ++t) {
        if (t == side || !sideInPlay(static_cast<int16_t>(t))) continue;
        // Skipping the side itself leaves at most seven rows, which is exactly what Row holds.
        DiplomacyRowRec& r = rows.Row[rows.nCount++];
        r.nSide = t;
        r.nHatred = direction == 1 ? g.Diplomacy[t].nHatred[side] : g.Diplomacy[side].nHatred[t];
    }
    // Stable: equal hatred keeps side order.
    std::stable_sort(
        rows.Row, rows.Row + rows.nCount,
        [](const DiplomacyRowRec& a, const DiplomacyRowRec& b) { return a.nHatred < b.nHatred; });
    for (uint16_t i = 0; i < rows.nCount; ++i) {
        rows.Row[i].nLevel = hatredLevel(rows.Row[i].nHatred);
        rows.Row[i].nColour = hatredColour(rows.Row[i].nLevel);
    }
    return rows;
}

void msgDiplomacyProposal(int16_t from, int16_t to, uint8_t state) {
    if (!validPair(from, to) || state > DIPLO_WAR) {
        xDebugLog(0, "diplomacy proposal of side %d to %d (state %u) refused\n", from, to, state);
        return;
    }
    uint8_t& proposal = g.Diplomacy[from].nProposal[to];
    // Compare before the overwrite below; the flag is set on the side the proposal is addressed
    // to.
    if (proposal != state) g.Diplomacy[to].bChanged = 1;
    proposal = state;
    diplomacyPanelChanged(from, to);
}

// Applies one row of a pair. When the state worsens, the row's proposal is raised with it;
// otherwise an old friendlier proposal could be matched at a later turn start and undo the change.
void msgDiplomacyState(uint16_t from, uint16_t to, uint16_t state, uint16_t announce) {
    if (!validPair(from, to) || state > DIPLO_WAR) {
        xDebugLog(0, "diplomacy state of side %u to %u (state %u) refused\n", from, to, state);
        return;
    }
    DiplomacyRec& row = g.Diplomacy[from];
    const uint16_t old = row.nState[to];
    if (old != state) g.Diplomacy[to].bChanged = 1;
    row.nState[to] = static_cast<uint8_t>(state);
    // A worse state raises a friendlier proposal to it.
    if (old < state && row.nProposal[to] < state) row.nProposal[to] = static_cast<uint8_t>(state);
    // A repeated state stays silent, so messages that arrive after the rows are already set add no
    // second entry.
    if (old != state && announce != 0) {
        const int16_t code = stateNews(state);
        gEventLogPanel.addEvent(code, static_cast<int16_t>(from), static_cast<int16_t>(to), "", -1, -1);
        recordHistoryEvent(code, from, to, "", 0xFFFF, 0xFFFF, 0xFFFF);
    }
    diplomacyPanelChanged(static_cast<int16_t>(from), static_cast<int16_t>(to));
}

void msgDeclareWar(uint16_t side, uint16_t other) {
    if (!validPair(side, other) || side == other) {
        xDebugLog(0, "declaration of war of side %u on %u refused\n", side, other);
        return;
    }
    // The hook is optional and may be unset.
    if (gWarServices.aiRecordIncident)
        gWarServices.aiRecordIncident(kTreacheryIncident, static_cast<int16_t>(side),
                                      static_cast<int16_t>(other), 0);
    gEventLogPanel.addEvent(kDeclareWarLog, static_cast<int16_t>(side), static_cast<int16_t>(other), "", -1,
                            -1);
    // Both rows here: the pair is at war on every machine whether or not the two state messages
    // that follow arrive (they then change nothing).
    msgDiplomacyState(side, other, DIPLO_WAR, 1);
    msgDiplomacyState(other, side, DIPLO_WAR, 0);
}

void declareWar(int16_t side, int16_t other) {
    postDeclareWar(side, other);
    postPairState(side, other, DIPLO_WAR);
}

// Works in two passes: worsening needs only this side's proposal, improving needs both. With state
// 2, ours 0 and theirs 1, the pair moves to 1, the larger and so less friendly value.
void diplomacyTurnStart(int16_t s) {
    if (s < 0 || s >= kPlayingSides) return;
    // A reference, not a copy: posts are handled inside the post, so the second pass reads the
    // states the first one changed.
    const DiplomacyRec& mine = g.Diplomacy[s];
    for (int16_t t = 0; t < kPlayingSides; ++t)
        if (sideInPlay(t) && mine.nState[t] < mine.nProposal[t]) postPairState(s, t, mine.nProposal[t]);
    for (int16_t t = 0; t < kPlayingSides; ++t) {
        if (!sideInPlay(t)) continue;
        const uint8_t now = mine.nState[t], ours = mine.nProposal[t], theirs = g.Diplomacy[t].nProposal[s];
        if (ours < now && theirs < now) postPairState(s, t, std::max(ours, theirs));
    }
}

const char* diplomacyStateFault(uint16_t from, uint16_t to, uint16_t state, uint16_t announce, bool playsFrom,
                                bool playsTo) {
    if (!validPair(from, to) || state > DIPLO_WAR) return "names no pair of sides or no state";
    // The unannounced second row belongs to the other side, so its sender is accepted for playing
    // `to` instead.
    if (!playsFrom && !(announce == 0 && playsTo))
        return "changes the diplomacy of a pair the sender is not of";
    // Only an improvement is tested against proposals. Going from 2 to 1 passes with proposals 0
    // and 1, but fails with 0 and 2.
    const uint8_t now = g.Diplomacy[from].nState[to];
    if (state < now && (g.Diplomacy[from].nProposal[to] > state || g.Diplomacy[to].nProposal[from] > state))
        return "makes a friendlier state than both sides proposed";
    return nullptr;
}
