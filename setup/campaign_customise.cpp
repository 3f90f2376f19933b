/*
 * Runs the window in which a reward's points are spent. armyCustomiseOpen copies the campaign
 * state twice into gWork, presses on the grid change only the working copy, and OK writes that
 * copy back to gCampaignState before the campaign moves on. The window's callbacks share gWork and
 * gSide, so both are set before the window opens, and gWork is released when it closes.
 */
#include "setup/campaign_customise.h"

#include <cstring>
#include <memory>

#include "dialogs/dialog_conventions.h"
#include "dialogs/unit_info.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/draw.h"
#include "engine/event.h"
#include "mapscreen/map_paint.h"
#include "setup/campaign.h"
#include "world/army_type_records.h"
#include "world/game_state.h"

namespace {

constexpr int32_t kWindow = 49;
constexpr int32_t kFirstPicture = 2, kFirstPointsLabel = 22, kGrid = 67, kOk = 68, kFirstTypeButton = 69;
constexpr int16_t kPlainColour = 140, kFrozenColour = 144, kChangedColour = 13, kShadow = 10;
constexpr int16_t kFirstBackground = 34, kEmptyPicture = -1;

// Exists from armyCustomiseOpen until the closed notification; sideSlot and fill dereference it
// without a test.
std::unique_ptr<ArmyCustomiseWork> gWork;
int16_t gSide = 0;

// Five labels a type: type 0 has 27 to 31 and type 7 ends at 66, just below the grid's id.
int32_t valueLabel(int32_t type, int32_t stat) {
    return 26 + stat + 5 * type;
}

// The carried type k's slot among the side's standard types; -1 when the side has none of it.
int16_t sideSlot(int32_t k) {
    const char* name = gWork->working.szBonusType[k];
    if (name[0] == '\0') return -1;
    const int types = g.nStdTypes[gSide] < 8 ? g.nStdTypes[gSide] : 8;
    for (int16_t t = 0; t < types; ++t)
        if (std::strncmp(g.ArmyType[gSide][t].szFile, name, 8) == 0) return t;
    return -1;
}

// Rewrites every number from the working copy. The pictures are marked only on the first call,
// since spending points does not change which type a slot holds.
void fill(bool first) {
    const ArmyCustomiseWork& w = *gWork;
    for (int32_t k = 0; k < kBonusTypes; ++k) {
        if (first) xMarkControlDirty(kFirstPicture + k);
        ArmyTypeRec type{};
        // An empty slot or an unreadable type file blanks the whole column, as there is no base
        // value to add the bonus to.
        const bool known = w.working.szBonusType[k][0] && readArmyTypeFile(w.working.szBonusType[k], &type);
        for (int32_t s = 1; s <= kBonusStats; ++s) {
            const int32_t id = valueLabel(k, s);
            if (!known) {
                xSetLabelText(id, "");
                continue;
            }
            const int16_t now = w.working.Bonus[k].nStat[s], before = w.committed.Bonus[k].nStat[s];
            xSetLabelTextF(id, "%02d", {statValue(type, s, now)});
            // A change made now is tested first. A bonus from an earlier reward cannot differ from
            // its committed value, because canAdjustStat refuses it, so it gets the frozen colour.
            const int16_t colour = now != before ? kChangedColour
                                   : before != 0 ? kFrozenColour
                                                 : kPlainColour;
            xSetLabelColours(id, colour, kShadow, kShadow);
        }
    }
    // The points labels run backwards: stat 1 is label 26 and stat 5 is label 22.
    for (int32_t s = 1; s <= kBonusStats; ++s)
        xSetLabelTextF(kFirstPointsLabel + 5 - s, "%d", {pointsLeft(w, s)});
}

// A type button works only when the side has that type in the current scenario, since showType
// needs its slot there.
void refresh() {
    for (int32_t k = 0; k < kBonusTypes; ++k)
        xSetControlState(kFirstTypeButton + k, sideSlot(k) >= 0 ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    xSetControlState(kGrid, xk_STATE_NORMAL);
    xSetControlState(kOk, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

void redraw(bool first) {
    fill(first);
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}

bool gridCell(const xcEvent& ev, int32_t* type, int32_t* stat) {
    const xcControl* grid = gDialogStack.xFindControl(kGrid);
    // The grid's corner is subtracted because statGridCell expects a point relative to the grid.
    return grid && statGridCell(ev.c - grid->x1, ev.d - grid->y1, type, stat);
}

void showType(int32_t k, const xcEvent& ev) {
    const int16_t slot = sideSlot(k);
    if (slot >= 0) unitInfoShowArmyType(static_cast<int16_t>(ev.c), static_cast<int16_t>(ev.d), gSide, slot);
}

// Grid presses and right presses on type buttons are dealt with before dialogStandardEvent gets
// the event; what remains matters only as an activation.
int16_t onEvent(const xcEvent& ev) {
    if (ev.nType == xk_EV_HELDPRESS && ev.a == kGrid) {
        int32_t type = 0, stat = 0;
        if (!gridCell(ev, &type, &stat)) return 0;
        const int32_t step = (ev.b & 1) ? -1 : 1; // a right press takes a point back
        // Checked again on every press, so a held button stops by itself at the end of the points
        // or of the stat's range.
        if (canAdjustStat(*gWork, type, stat, step)) gWork->working.Bonus[type].nStat[stat] += step;
        redraw(false);
        return 0;
    }
    if (ev.nType == xk_EV_RPRESS && ev.a >= kFirstTypeButton && ev.a < kFirstTypeButton + kBonusTypes &&
        sideSlot(ev.a - kFirstTypeButton) >= 0) {
        showType(ev.a - kFirstTypeButton, ev);
        return 0;
    }
    if (dialogStandardEvent(ev) || ev.nType != xk_EV_ACTIVATED) return 0;
    if (ev.a == kOk) {
        // Copied before closing, because the closed notification frees gWork. The campaign step
        // comes last, with the bonuses already stored.
        gCampaignState = gWork->working;
        gDialogStack.xCloseDialog();
        campaignStep();
    } else if (ev.a >= kFirstTypeButton && ev.a < kFirstTypeButton + kBonusTypes) {
        showType(ev.a - kFirstTypeButton, ev);
    }
    return 0;
}

void onHover(int32_t x, int32_t y, int32_t modifiers) {
    const xcControl* grid = gDialogStack.xFindControl(kGrid);
    int32_t type = 0, stat = 0;
    if (gWork && grid && xGetControlAt(x, y, 1) == kGrid &&
        statGridCell(x - grid->x1, y - grid->y1, &type, &stat)) {
        // Step 0 leaves out the test for points left, so a cell still shows as adjustable after
        // the last point is spent and can be taken back.
        setCursorType(canAdjustStat(*gWork, type, stat, 0) ? kCursorOverButton : kCursorPointer);
        return;
    }
    dialogButtonHover(x, y, modifiers);
}

void onNotify(int32_t code) {
    if (code == xk_NOTIFY_CLOSED) {
        gWork.reset();
        return;
    }
    dialogStandardNotify(code);
}

void onPaint(int32_t id, int32_t x, int32_t y, int32_t) {
    // Only the eight type pictures are drawn here; without gWork there is no slot name to look up.
    if (!gWork || id < kFirstPicture || id >= kFirstPicture + kBonusTypes) return;
    const int16_t slot = sideSlot(id - kFirstPicture);
    drawArmyIcon(static_cast<int16_t>(x), static_cast<int16_t>(y), slot >= 0 ? slot : kEmptyPicture,
                 static_cast<uint16_t>(gSide), static_cast<int16_t>(kFirstBackground + gSide), 0, -1);
}

} // namespace

void armyCustomiseOpen(const CampaignRewardRec& reward) {
    // A reward that names no stats returns at once, with neither a window nor a campaignStep call.
    if (reward.nCount <= 0) return;
    gWork = std::make_unique<ArmyCustomiseWork>();
    gWork->reward = reward;
    gWork->committed = gCampaignState;
    gWork->working = gCampaignState;
    gSide = campaignPersonSide();
    // Names go into empty slots of the working copy alone, so existing slots keep their index and
    // still line up with the committed copy. They reach gCampaignState only through OK.
    addCarriedTypes(gWork->working, gSide);
    if (!canOpenDialog() || gDialogStack.xOpenDialog(kWindow, onEvent, refresh, onHover, onNotify, onPaint,
                                                     -1, -1, -1, true) != 0) {
        // Nobody could answer the window: the reward goes unspent and the campaign goes on.
        gWork.reset();
        campaignStep();
        return;
    }
    // The first fill comes after the window has opened, since it writes to the window's labels.
    redraw(true);
}
