// The buying window: the owner's standard types with their discounted prices, the city's slots,
// Buy and Close.
#include "rules/buy_production_window.h"

#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/text_table.h"
#include "rules/buy_production.h"
#include "rules/war_window_kit.h"
#include "world/economy.h"
#include "world/game_state.h"

namespace {

// Types, prices and slots have consecutive ids, so an index is the id minus the first of its
// range: control 26 is type 2 and its price is control 18.
enum : int32_t {
    kTitle = 1,
    kGold = 2,
    kFirstPrice = 16, // 16-23
    kFirstType = 24,  // 24-31
    kFirstSlot = 32,  // 32-35
    kClose = 37,
    kBuy = 38,
    kDiscount = 39,
};
constexpr int kTypes = 8, kSlots = 4;

bool validCity() {
    return gBuyCity >= 0 && gBuyCity < g.nCity && gBuyCity < kMaxCities;
}

int16_t owner() {
    return validCity() ? g.City[gBuyCity].nOwner : -1;
}

// Sets the labels and marks the type and slot cells for redrawing. The cells have no text here:
// buyPaint draws them from the current choice, so they must be marked whenever the choice changes.
// The title is set just once, as the city stays the same while the window is open.
void buyFill(bool first) {
    if (!validCity()) return;
    const CityRec& c = g.City[gBuyCity];
    const int16_t side = c.nOwner;
    if (first) {
        // 32 name bytes go into 33 zeroed ones, which leaves a terminator after a name that fills
        // the field.
        char name[33] = {};
        std::copy(c.szName, c.szName + 32, name);
        xSetLabelTextF(kTitle, gTextTable.xGetString(81, 0), {name});
    }
    for (int i = 0; i < kTypes; ++i) {
        const bool has = side < kPlayingSides && i < g.nStdTypes[side];
        // Cost 200 with 2 Engineer points is shown as 160; a type the side does not have gets an
        // empty label.
        xSetLabelText(kFirstPrice + i,
                      has ? formatMoney(buyPrice(g.ArmyType[side][i].nCost, gBuyDiscount)) : "");
        xMarkControlDirty(kFirstType + i);
    }
    for (int k = 0; k < kSlots; ++k) xMarkControlDirty(kFirstSlot + k);
    // The label is in per cent: 3 points are shown as 30.
    if (gBuyDiscount > 0) xSetLabelTextF(kDiscount, gTextTable.xGetString(20, 0), {gBuyDiscount * 10});
    if (side < kPlayingSides)
        xSetLabelTextF(kGold, gTextTable.xGetString(82, 0), {formatMoney(g.Side[side].nGold)});
}

// Sets the control states from the rules in buy_production. It is also the dialog's refresh
// callback, so it must not depend on a preceding buyFill.
void buyRefresh() {
    for (int i = 0; i < kTypes; ++i)
        xSetControlState(kFirstType + i,
                         buyTypeEnabled(static_cast<int16_t>(i)) ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    const uint16_t slots = buySlotsEnabled() ? xk_STATE_NORMAL : xk_STATE_DISABLED;
    for (int k = 0; k < kSlots; ++k) xSetControlState(kFirstSlot + k, slots);
    xSetControlState(kBuy, buyEnabled() ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    xSetControlState(kClose, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

// The order matters: buyFill marks controls as changed and buyRefresh ends by drawing what is
// marked.
void update() {
    buyFill(false);
    buyRefresh();
}

// A right press on a type or a filled slot: what the type is.
bool typeInformation(const xcEvent& ev) {
    if (ev.nType != xk_EV_HELDPRESS || !(ev.b & 1)) return false;
    const int16_t side = owner();
    if (ev.a >= kFirstType && ev.a < kFirstType + kTypes && side < kPlayingSides &&
        ev.a - kFirstType < g.nStdTypes[side]) {
        showTypeInformation(side, static_cast<int16_t>(ev.a - kFirstType), ev.c, ev.d);
        return true;
    }
    // k is negative for controls below the slots, so both bounds are tested before it indexes
    // nSlotType. An unused slot has no type to show.
    const int k = ev.a - kFirstSlot;
    if (k >= 0 && k < kSlots && k < g.City[gBuyCity].nSlots) {
        showTypeInformation(side, g.City[gBuyCity].nSlotType[k], ev.c, ev.d);
        return true;
    }
    return false;
}

int16_t buyEvent(const xcEvent& ev) {
    // Information comes first, so a right press that shows a type does not also choose it.
    if (typeInformation(ev) || warWindowStandardEvent(ev)) return 0;
    if (ev.nType == xk_EV_HELDPRESS && ev.a >= kFirstType && ev.a < kFirstType + kTypes) {
        buyProductionChooseType(static_cast<int16_t>(ev.a - kFirstType));
        update();
    } else if (ev.nType == xk_EV_HELDPRESS && ev.a >= kFirstSlot && ev.a < kFirstSlot + kSlots) {
        buyProductionChooseSlot(static_cast<int16_t>(ev.a - kFirstSlot));
        update();
    } else if (ev.nType == xk_EV_ACTIVATED && ev.a == kClose) {
        gDialogStack.xCloseDialog();
    } else if (ev.nType == xk_EV_ACTIVATED && ev.a == kBuy) {
        // Buy leaves the window open. The purchase comes back through buyProductionWindowBought,
        // which shows the new slots and gold.
        buyProductionConfirm();
    }
    return 0;
}

// Reads the state buyRefresh gave the control, so the painted cell agrees with the button. A
// missing control, or one of another class, counts as not offered.
bool offered(int32_t id) {
    const auto* c = dynamic_cast<const xcActiveControl*>(gDialogStack.xFindControl(id));
    return c && c->nState != xk_STATE_DISABLED;
}

void buyPaint(int32_t id, int32_t x, int32_t y, int32_t) {
    const int16_t side = owner();
    if (side < 0) return;
    if (id >= kFirstType && id < kFirstType + kTypes) {
        const int i = id - kFirstType;
        const bool has = side < kPlayingSides && i < g.nStdTypes[side];
        // A type the side lacks is passed as -1 and is not greyed; an existing type is greyed when
        // its control is disabled. The chosen one is highlighted.
        drawArmyCell(side, has ? static_cast<int16_t>(i) : int16_t{-1}, x, y, gBuyType == i,
                     has && !offered(id));
    } else if (id >= kFirstSlot && id < kFirstSlot + kSlots) {
        const int k = id - kFirstSlot;
        const CityRec& c = g.City[gBuyCity];
        const int16_t slot = k < c.nSlots ? c.nSlotType[k] : int16_t{-1};
        drawArmyCell(side, slot, x, y, gBuySlot == k, false);
    }
}

} // namespace

bool buyProductionWindowOpen() {
    if (!warWindowCanOpen() || !validCity()) return false;
    if (gDialogStack.xOpenDialog(kBuyProductionDialog, buyEvent, buyRefresh, warWindowHover, warWindowNotify,
                                 buyPaint, -1, -1, -1, false) != 0)
        return false;
    // Labels are filled after the dialog has opened, because the label calls find their controls
    // by id in it.
    buyFill(true);
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
    return true;
}

void buyProductionWindowBought(int16_t city) {
    // The controls are addressed by id alone, and other windows use the same numbers, so nothing
    // is updated while another dialog is on top.
    if (city != gBuyCity || gDialogStack.xGetCurrentId() != kBuyProductionList) return;
    update();
}
