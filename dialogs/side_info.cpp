// The side information popup (window 84): the side's name in its colours and how it feels about
// each other side in play.
#include "dialogs/dialog_conventions.h"
#include "dialogs/diplomacy_panel.h"
#include "dialogs/info_popups.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "world/game_state.h"

namespace {

// kShield and kFeeling each start a run of controls with one id per diplomacy row.
enum : int32_t { kSideInfoWindow = 84, kName = 1, kShield = 2, kFeeling = 9, kSideHeader = 105 };

// A press of either mouse button with ev.a at 1 closes the popup; the screenshot key is taken
// first and leaves it open.
int16_t onEvent(const xcEvent& ev) {
    if (dialogScreenshotKey(ev)) return 0;
    if ((ev.nType == xk_EV_LBUTTON || ev.nType == xk_EV_RBUTTON) && ev.a == 1) gDialogStack.xCloseDialog();
    return 0;
}

void refresh() {
    gDialogStack.xDrawDirty();
}

// Row i uses controls 2 + i and 9 + i, so row 3 fills 5 and 12. The side must already be in range,
// as it indexes g.Side directly.
void fill(int16_t side) {
    const SideRec& s = g.Side[side];
    xSetLabelText(kName, s.szName);
    xSetLabelColours(kName, static_cast<int16_t>(s.nColour), static_cast<int16_t>(s.nColour2),
                     static_cast<int16_t>(s.nColour2));
    const DiplomacyRowsRec rows = buildDiplomacyRows(static_cast<uint16_t>(side), 0);
    for (int i = 0; i < kDiplomacyRows; ++i) showFeelingRow(rows, i, kShield + i, kSideHeader, kFeeling + i);
}

} // namespace

void sideInfoOpen(int16_t side, int32_t x, int32_t y) {
    // Checked here because fill relies on it.
    if (side < 0 || side >= kPlayingSides) return;
    if (!openInfoPopup(kSideInfoWindow, onEvent, refresh, infoPopupHover, nullptr, x, y)) return;
    fill(side);
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}
