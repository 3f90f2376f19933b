// The kills report (window 69): the six counters between the current side and the side chosen with
// the side buttons; choosing itself shows the current side's totals.
#include <cstdio>

#include "dialogs/dialog_conventions.h"
#include "dialogs/kill_counts.h"
#include "dialogs/reports.h"
#include "dialogs/reports_menu.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/draw.h"
#include "engine/event.h"
#include "engine/text_format.h"
#include "engine/text_table.h"
#include "world/game_state.h"

namespace {

// The kFirst ids for cells, side buttons and lines begin runs of consecutive controls, indexed by
// side or by line. kSidePicture starts a run of pictures, and the two group constants are text
// groups, not controls.
enum : int32_t {
    kClose = 2,
    kMenu = 3,
    kAgainst = 9,
    kFirstCell = 10,
    kFirstSideButton = 19,
    kFirstLine = 27,
    kSidePicture = 17,
    kAgainstGroup = 139,
    kFirstCountGroup = 140,
    kChosenColour = 15,
};

// The side compared with; equal to the current side it means that side's own totals.
int16_t gChosen = 0;

bool takesPart(int16_t side) {
    return side >= 0 && side < kPlayingSides && g.Side[side].bInGame;
}

// Own totals are the counters whose side and other side are both the current side, with a
// different wording. Slot n takes its text from group 140 + n.
void fill() {
    const int16_t cur = g.nCurSide;
    const bool own = gChosen == cur;
    const char* name = g.Side[own ? cur : gChosen].szName;
    xSetLabelText(kAgainst, xFormatString(gTextTable.xGetString(kAgainstGroup, own ? 1 : 0), {name}).c_str());
    std::string lines[kKillSlots];
    for (int slot = 0; slot < kKillSlots; ++slot)
        lines[slot] =
            killCountText(static_cast<uint16_t>(kFirstCountGroup + slot), killCount(cur, slot, gChosen), own);
    for (int slot = 0; slot < 4; ++slot) xSetLabelText(kFirstLine + slot, lines[slot].c_str());
    // Six counters share five labels: the texts of slots 4 and 5, battles won and lost, are joined
    // in the last one.
    xSetLabelText(kFirstLine + 4, (lines[4] + lines[5]).c_str());
}

// The chosen side's button is disabled along with those of sides not in the game, so neither can
// be pressed.
void refresh() {
    for (int16_t s = 0; s < kPlayingSides; ++s)
        xSetControlState(kFirstSideButton + s,
                         s == gChosen || !takesPart(s) ? xk_STATE_DISABLED : xk_STATE_NORMAL);
    xSetControlState(kMenu, xk_STATE_NORMAL);
    xSetControlState(kClose, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

// Both cells are marked, the old one before gChosen changes and the new one after, so that the
// frame leaves the one and appears on the other.
void choose(int16_t side) {
    if (side == gChosen) return;
    xMarkControlDirty(kFirstCell + gChosen);
    gChosen = side;
    xMarkControlDirty(kFirstCell + gChosen);
    fill();
    refresh();
}

// Once the shared handling has declined an event, only activations matter. A side button's id
// minus 19 is the side, so id 21 chooses side 2.
int16_t onEvent(const xcEvent& ev) {
    if (dialogStandardEvent(ev) || ev.nType != xk_EV_ACTIVATED) return 0;
    if (ev.a == kClose) {
        gDialogStack.xCloseDialog();
    } else if (ev.a == kMenu) {
        reportsMenuOpen(static_cast<int16_t>(ev.c), static_cast<int16_t>(ev.d), 0);
    } else if (ev.a >= kFirstSideButton && ev.a < kFirstSideButton + kPlayingSides) {
        choose(static_cast<int16_t>(ev.a - kFirstSideButton));
    }
    return 0;
}

void onHover(int32_t x, int32_t y, int32_t) {
    dialogStandardHover(x, y);
}

// The background is restored first, which wipes the frame of a side no longer chosen. The
// rectangle's corners are inclusive, so x + 48 and y + 49 span the same 49 by 50 area that the
// frame outlines.
void paint(int32_t id, int32_t x, int32_t y, int32_t) {
    const int32_t side = id - kFirstCell;
    if (side < 0 || side >= kPlayingSides) return;
    const xcRect cell{x, y, x + 48, y + 49}; // inclusive corners
    gDialogStack.xRepaintBackground(&cell);
    xDrawPicture(kSidePicture + side, x + 10, y + 9);
    if (side == gChosen) xRect(x, y, 49, 50, kChosenColour);
}

} // namespace

// The variants come in pairs: 0 and 1 against another side, 2 and 3 for own totals, with the odd
// ones plural. Own totals with a count of 0 take variant 3. A missing text gives an empty string.
std::string killCountText(uint16_t group, uint16_t count, bool own) {
    const uint16_t variant = static_cast<uint16_t>((own ? 2 : 0) + (count == 1 ? 0 : 1));
    const char* format = gTextTable.xGetString(group, variant);
    return format ? xFormatString(format, {count}) : std::string();
}

// The current side is checked because it indexes the side table and the counters. The choice is
// set before opening, so the callbacks start from the own totals and not from the last visit's
// side.
void killsReportOpen() {
    if (!canOpenDialog() || g.nCurSide < 0 || g.nCurSide >= kPlayingSides) return;
    gChosen = g.nCurSide;
    if (gDialogStack.xOpenDialog(kKillsReportWindow, onEvent, refresh, onHover, dialogStandardNotify, paint,
                                 -1, -1, -1, true) != 0)
        return;
    fill();
    refresh();
    gDialogStack.xDrawDirty();
}
