/*
 * Shows the current side's dealings with each other side and turns radio choices into posted
 * proposals. fill copies the game records into gRows, gTheirs and gMine and sets the pictures,
 * radios and labels; refresh and the event handlers then work from those copies, so fill has to
 * run first. A choice does not write the diplomacy records here: it goes out through
 * postDiplomacyProposal, and diplomacyPanelChanged refills the open panel. The row and state
 * picture helpers at the end also serve the overview window.
 */
#include "dialogs/diplomacy_panel.h"

#include "dialogs/dialog_conventions.h"
#include "dialogs/gold_gifts.h"
#include "dialogs/info_popups.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/text_table.h"
#include "rules/message_senders.h"
#include "world/game_state.h"

namespace {

// A per-row control is its first id plus k, so row 2's gift button is 10. The tightest runs have
// seven ids before the next control, so more than seven rows would make them overlap.
// kShieldPicture is a picture number, not a control.
enum : int32_t {
    kPanelWindow = 85,
    kAlliance = 1, // radios 1 + k, 30 + k and 38 + k propose 0, 1 and 2
    kGift = 8,
    kClose = 15,
    kWithdraw = 16,
    kInfo = 23,
    kPeace = 30,
    kToOverview = 37,
    kWar = 38,
    kAgree = 45,
    kShield = 52,
    kState = 59,
    kMine = 71,
    kHatred = 78,
    kTheirs = 85,
    kShieldPicture = 17,
};

DiplomacyRowsRec gRows{};
// Both arrays run parallel to gRows.Row; -1 marks a row with nothing pending in that direction.
int16_t gTheirs[kDiplomacyRows], gMine[kDiplomacyRows];

// A proposal's label: the text group's first variant in its colour; -1 proposes nothing.
void setProposalLabel(int32_t id, int16_t proposal) {
    // Indexed by the proposal value, so the order must stay allied 0, peace 1, war 2. A peace
    // proposal takes group 170 in colour 43.
    static const struct {
        uint16_t group;
        int16_t colour;
    } kTexts[] = {{171, 59}, {170, 43}, {169, 72}};
    // This test also keeps the table index in range: a value outside 0 to 2 gets the text of group
    // 168.
    const bool none = proposal < 0 || proposal > DIPLO_WAR;
    const uint16_t group = none ? 168 : kTexts[proposal].group;
    xSetLabelText(id, gTextTable.xGetString(group, 0));
    xSetLabelColours(id, none ? 86 : kTexts[proposal].colour, 10, 10);
}

// For row 2 a peace proposal gives radio 32. A value that is neither allied nor peace falls to the
// war radio.
int32_t proposalRadio(int k, uint8_t proposal) {
    return (proposal == DIPLO_ALLIED ? kAlliance : proposal == DIPLO_PEACE ? kPeace : kWar) + k;
}

// With first false, the shields and feelings of the rows in use stay as they were drawn, while
// states, radios and labels are set again. Rows past the count are blanked on every call.
void fill(bool first) {
    const int16_t cur = g.nCurSide;
    gRows = buildDiplomacyRows(static_cast<uint16_t>(cur), 1);
    pendingProposals(gRows, gTheirs, gMine);
    for (int k = 0; k < kDiplomacyRows; ++k) {
        if (first || k >= gRows.nCount) showFeelingRow(gRows, k, kShield + k, kShieldPicture, kHatred + k);
        if (k >= gRows.nCount) {
            xSetPicture(kState + k, 0);
            for (int32_t id : {kTheirs + k, kMine + k}) xSetLabelText(id, "");
            continue;
        }
        const uint16_t t = gRows.Row[k].nSide;
        // A state can change while the panel is open (a war declared on the side).
        xSetPicture(kState + k, diplomacyStatePicture(g.Diplomacy[cur].nState[t]));
        // A pending proposal from the other side selects Agree when the current side already
        // proposes the same, else Withdraw. If they offer peace (1) and the own proposal is still
        // war (2), Withdraw is lit; once the own proposal is 1, Agree is. With nothing pending,
        // neither is selected.
        if (gTheirs[k] >= 0)
            xSelectRadio((gTheirs[k] == g.Diplomacy[cur].nProposal[t] ? kAgree : kWithdraw) + k);
        else
            xClearRadioGroup(20 + k);
        xSelectRadio(proposalRadio(k, g.Diplomacy[cur].nProposal[t]));
        setProposalLabel(kTheirs + k, gTheirs[k]);
        setProposalLabel(kMine + k, gMine[k]);
    }
}

void refresh() {
    const bool hasGold = g.nCurSide >= 0 && g.nCurSide < kPlayingSides && g.Side[g.nCurSide].nGold >= 1;
    for (int k = 0; k < kDiplomacyRows; ++k) {
        const bool present = k < gRows.nCount;
        // A row without a side is disabled whatever the condition passed in.
        const auto state = [&](bool on) { return present && on ? xk_STATE_NORMAL : xk_STATE_DISABLED; };
        for (int32_t id : {kAlliance, kPeace, kWar, kInfo}) xSetControlState(id + k, state(true));
        // Agree and Withdraw answer a proposal, so they need one pending from the other side.
        for (int32_t id : {kWithdraw, kAgree}) xSetControlState(id + k, state(gTheirs[k] >= 0));
        xSetControlState(kGift + k, state(hasGold));
    }
    xSetControlState(kClose, xk_STATE_NORMAL);
    xSetControlState(kToOverview, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

// The row of a per-row control, from the control's first id; -1 when it is not one of them.
int rowOf(int32_t id, int32_t first) {
    // The bound is the rows in use: with four rows, id 33 is peace row 3 and id 34 gives -1.
    const int k = static_cast<int>(id - first);
    return k >= 0 && k < gRows.nCount ? k : -1;
}

void propose(int k, uint8_t state) {
    postDiplomacyProposal(g.nCurSide, static_cast<int16_t>(gRows.Row[k].nSide), state);
}

void radio(int32_t id) {
    const int16_t cur = g.nCurSide;
    // The three runs do not overlap, so one id can match at most one of them.
    for (const auto& [first, state] : {std::pair{kAlliance, 0}, {kPeace, 1}, {kWar, 2}})
        if (const int k = rowOf(id, first); k >= 0) return propose(k, static_cast<uint8_t>(state));
    // Withdrawing means proposing the state that already holds, which pendingProposals reads as no
    // proposal.
    if (const int k = rowOf(id, kWithdraw); k >= 0)
        return propose(k, g.Diplomacy[cur].nState[gRows.Row[k].nSide]);
    // Agreeing sends the other side's own proposal back to it, so both ask for the same state.
    if (const int k = rowOf(id, kAgree); k >= 0) propose(k, g.Diplomacy[gRows.Row[k].nSide].nProposal[cur]);
}

void close() {
    gDialogStack.xCloseDialog();
}

int16_t onEvent(const xcEvent& ev) {
    if (ev.nType == xk_EV_RPRESS && rowOf(ev.a, kInfo) >= 0) {
        sideInfoOpen(static_cast<int16_t>(gRows.Row[rowOf(ev.a, kInfo)].nSide), ev.c, ev.d);
        return 0;
    }
    if (dialogStandardEvent(ev)) return 0;
    if (ev.nType == xk_EV_RADIO) {
        radio(ev.a);
        return 0;
    }
    if (ev.nType != xk_EV_ACTIVATED) return 0;
    if (ev.a == kClose) {
        // bChanged is cleared by the close button alone; going on to the overview leaves it set.
        if (g.nCurSide >= 0 && g.nCurSide < kPlayingSides) g.Diplomacy[g.nCurSide].bChanged = 0;
        close();
    } else if (ev.a == kToOverview) {
        close();
        diplomacyOverviewOpen();
    } else if (const int k = rowOf(ev.a, kGift); k >= 0) {
        goldGiftOpen(static_cast<int16_t>(gRows.Row[k].nSide));
    } else if (const int i = rowOf(ev.a, kInfo); i >= 0) {
        sideInfoOpen(static_cast<int16_t>(gRows.Row[i].nSide), -1, -1);
    }
    return 0;
}

void paint(int32_t, int32_t, int32_t, int32_t) {}

} // namespace

void pendingProposals(const DiplomacyRowsRec& rows, int16_t (&theirs)[kDiplomacyRows],
                      int16_t (&mine)[kDiplomacyRows]) {
    // Each direction is compared with the proposer's own record. If both records say war (2), the
    // other side proposes peace (1) and the current side still proposes 2, theirs is 1 and mine is
    // -1. Every element is written, also when the current side is out of range.
    const int16_t cur = g.nCurSide;
    for (int k = 0; k < kDiplomacyRows; ++k) {
        theirs[k] = mine[k] = -1;
        if (k >= rows.nCount || cur < 0 || cur >= kPlayingSides) continue;
        const uint16_t t = rows.Row[k].nSide;
        const DiplomacyRec &own = g.Diplomacy[cur], &other = g.Diplomacy[t];
        if (other.nProposal[cur] != other.nState[cur]) theirs[k] = other.nProposal[cur];
        if (own.nProposal[t] != own.nState[t]) mine[k] = own.nProposal[t];
    }
}

void showFeelingRow(const DiplomacyRowsRec& rows, int k, int32_t pictureId, int32_t pictureBase,
                    int32_t labelId) {
    // Rows past the count return here before Row[k] is read, so callers can loop over the full
    // capacity.
    if (k >= rows.nCount) {
        xSetPicture(pictureId, 0);
        xSetLabelText(labelId, "");
        return;
    }
    const DiplomacyRowRec& row = rows.Row[k];
    // With the panel's base of 17, side 3 shows picture 20.
    xSetPicture(pictureId, pictureBase + row.nSide);
    xSetLabelText(labelId, gTextTable.xGetString(167, row.nLevel));
    xSetLabelColours(labelId, static_cast<int16_t>(row.nColour), 10, 10);
}

int32_t diplomacyStatePicture(uint8_t state) {
    return state == DIPLO_ALLIED ? 174 : state == DIPLO_PEACE ? 173 : 172;
}

void diplomacyOpen() {
    if (!canOpenDialog() || g.nCurSide < 0 || g.nCurSide >= kPlayingSides) return;
    if (gDialogStack.xOpenDialog(kPanelWindow, onEvent, refresh, infoPopupHover, dialogStandardNotify, paint,
                                 -1, -1, kDiplomacyPanelList, false) != 0)
        return;
    fill(true);
    refresh();
    gDialogStack.xDrawDirty();
}

void diplomacyPanelChanged(int16_t from, int16_t to) {
    // The refill happens only when this panel is the current list; under another dialog, or
    // closed, its controls are left alone.
    if (gDialogStack.xGetCurrentId() != static_cast<uint32_t>(kDiplomacyPanelList)) return;
    if (g.nCurSide != from && g.nCurSide != to) return;
    fill(false);
    refresh();
}
