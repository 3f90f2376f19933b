// The gold and mana popups: the current side's income, upkeep and treasury, or its kind of mana,
// mana income, upkeep, store and the mana it has gained.
#include "dialogs/status_popups.h"

#include "dialogs/dialog_conventions.h"
#include "dialogs/info_popups.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/text_table.h"
#include "world/economy.h"
#include "world/game_state.h"
#include "world/turn_sequencer.h"

namespace {

constexpr int32_t kGoldPopupWindow = 97, kManaPopupWindow = 98;

int16_t side() {
    return static_cast<int16_t>(gTurnSequencer.currentSide() % kPlayingSides);
}

void refresh() {
    gDialogStack.xDrawDirty();
}

// Any key but the screenshot key, or a release no control took, closes the popup.
int16_t onEvent(const xcEvent& ev) {
    if (dialogStandardEvent(ev)) return 0;
    if (ev.nType == xk_EV_KEY || ((ev.nType == xk_EV_LBUTTON || ev.nType == xk_EV_RBUTTON) && ev.a == 0))
        gDialogStack.xCloseDialog();
    return 0;
}

void goldFill() {
    const int16_t s = side();
    computeGoldIncome();
    computeGoldUpkeep();
    xSetLabelTextF(2, gTextTable.xGetString(212, 0), {formatMoney(gSideIncome[s])});
    xSetLabelTextF(3, gTextTable.xGetString(213, 0), {formatMoney(gSideUpkeep[s])});
    xSetLabelTextF(4, gTextTable.xGetString(214, 0), {formatMoney(g.Side[s].nGold)});
}

void manaFill() {
    const SideRec& sr = g.Side[side()];
    computeManaIncome();
    const char* kind = gTextTable.xGetString(208, static_cast<uint16_t>(sr.nManaKind));
    xSetLabelText(1, kind ? kind : "");
    xSetLabelTextF(2, gTextTable.xGetString(209, 0), {gSideManaIncome[side()]});
    xSetLabelTextF(3, gTextTable.xGetString(210, 0), {gSideManaUpkeep[side()]});
    xSetLabelTextF(4, gTextTable.xGetString(211, 0), {sr.nMana, sr.nManaMax});
    // Until mana has been gained the template's text stays.
    if (sr.nManaTotal > 0)
        xSetLabelTextF(5, gTextTable.xGetString(19, sr.nManaTotal == 1 ? 0 : 1), {sr.nManaTotal});
}

void open(int32_t window, void (*fill)(), int32_t x, int32_t y) {
    if (!openInfoPopup(window, onEvent, refresh, infoPopupHover, nullptr, x, y)) return;
    fill();
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}

} // namespace

void goldPopupOpen(int32_t x, int32_t y) {
    open(kGoldPopupWindow, goldFill, x, y);
}

void manaPopupOpen(int32_t x, int32_t y) {
    open(kManaPopupWindow, manaFill, x, y);
}
