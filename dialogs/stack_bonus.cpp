// The stack bonus popup (window 111): the best Leadership, Morale, Fortify, Chaos, Fear and Siege of
// the current side's selected stack, as six number badges.
#include "dialogs/stack_bonus.h"

#include "dialogs/dialog_conventions.h"
#include "dialogs/info_popups.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "mapscreen/map_frame.h"
#include "world/game_state.h"
#include "world/selection.h"

namespace {

// The badge ids run from 8 to 13 without a gap, and id minus kLeadership is the index into gValue.
enum : int32_t { kBonusWindow = 111, kLeadership = 8, kSiege = 13 };

// Values copied at opening; the popup shows these and doesn't recompute them while it is up.
int8_t gValue[6] = {};

void refresh() {
    gDialogStack.xDrawDirty();
}

int16_t onEvent(const xcEvent& ev) {
    if (dialogScreenshotKey(ev) || dialogHelpOnRightPress(ev)) return 0;
    // A key closes the popup, as does a mouse button event whose a is 0, once the screenshot key
    // and right-press help have declined it.
    if (ev.nType == xk_EV_KEY || ((ev.nType == xk_EV_LBUTTON || ev.nType == xk_EV_RBUTTON) && ev.a == 0))
        gDialogStack.xCloseDialog();
    return 0;
}

void paint(int32_t id, int32_t x, int32_t y, int32_t) {
    if (id < kLeadership || id > kSiege) return;
    const int8_t value = gValue[id - kLeadership];
    // Ids 11 to 13, which are Chaos, Fear and Siege, set the first flag; the last one is set only
    // for values of 1 or more.
    drawNumberBadge(static_cast<int16_t>(x), static_cast<int16_t>(y), value, id >= kLeadership + 3, true,
                    value >= 1);
}

} // namespace

// Returns zeros with bLeader false for a side out of range or without a valid leader. Army 0
// counts as no leader.
StackBonusValues stackBonusValues(int16_t side) {
    StackBonusValues v{};
    if (side < 0 || side >= kPlayingSides) return v;
    const SelectionRec& sel = gSelection[side];
    if (sel.nLeader == 0 || sel.nLeader >= kMaxArmies) return v;
    const ArmyRec& leader = g.Army[sel.nLeader];
    BattleBonusRec b{};
    calcStackBattleBonuses(static_cast<int16_t>(sel.nCount), sel.nArmy, leader.nX, leader.nY, b);
    v.bLeader = true;
    // This order has to match the badge ids, since paint() looks values up by position.
    const int8_t order[6] = {b.nLeadership, b.nMorale, b.nFortify, b.nChaos, b.nFear, b.nSiege};
    for (int i = 0; i < 6; ++i) v.nValue[i] = order[i];
    return v;
}

void stackBonusOpen(int32_t x, int32_t y) {
    const StackBonusValues v = stackBonusValues(g.nCurSide);
    if (!v.bLeader) return;
    // Filled before the popup opens, so its first painting already finds the new values.
    for (int i = 0; i < 6; ++i) gValue[i] = v.nValue[i];
    if (!openInfoPopup(kBonusWindow, onEvent, refresh, infoPopupHover, paint, x, y)) return;
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}
