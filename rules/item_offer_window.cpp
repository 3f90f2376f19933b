/*
 * Shows the side whose turn starts an item that one of its heroes may buy. itemOfferWindowOpen
 * keeps a copy of the offer in gOffer, opens the dialog and fills its lines once; the callbacks
 * work from that copy. close posts the purchase if the player buys, and in both cases sends the
 * turn start on from the item offer stage. A non-null gOffer means the window is in use, so it is
 * cleared when opening fails or the dialog closes.
 */
#include "rules/item_offer_window.h"

#include <memory>
#include <new>

#include "dialogs/info_popups.h"
#include "dialogs/item_rows.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/text_table.h"
#include "rules/item_offers.h"
#include "rules/message_senders.h"
#include "rules/start_of_turn.h"
#include "rules/war_armies.h"
#include "rules/war_window_kit.h"
#include "world/economy.h"
#include "world/file_record_io.h"
#include "world/game_state.h"

namespace {

enum : int32_t {
    kBuy = 2,
    kDecline = 3,
    kMiniMap = 4,
    kTitle = 5,
    kHeroLine = 6,
    kItemLine = 7,
    kHeroCell = 8,
    kIcon = 9,
    kPriceLine = 10,
    kGoldLine = 11,
    kIconHold = 12,
};
constexpr int32_t kMiniW = 200, kMiniH = 250;
constexpr int32_t kHeroMark = 71;

std::unique_ptr<ItemOfferRec> gOffer; // the window's copy, while it is open

// Needs gOffer to be set; callers test it first or run while the window is open.
const ArmyRec& buyer() {
    return g.Army[gOffer->nArmy % kMaxArmies];
}

void itemOfferFill() {
    const ItemOfferRec& o = *gOffer;
    const int16_t side = sideOfArmy(buyer());
    xSetLabelText(kTitle, gTextTable.xGetString(146, 0));
    xSetLabelTextF(kHeroLine, gTextTable.xGetString(146, 1), {FieldText(heroOfArmy(buyer()).szName).c_str()});
    xSetLabelTextF(kItemLine, gTextTable.xGetString(146, 2),
                   {FieldText(g.Item[o.nItem % kMaxItems].szName).c_str()});
    xSetLabelTextF(kPriceLine, gTextTable.xGetString(146, 3), {formatMoney(o.nPrice)});
    xSetLabelTextF(kGoldLine, gTextTable.xGetString(147, 0),
                   {formatMoney(g.Side[side % kPlayingSides].nGold)});
}

void itemOfferOnRefresh() {
    for (int32_t id : {int32_t(kIconHold), int32_t(kBuy), int32_t(kDecline)})
        xSetControlState(id, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

// The offer is copied before the dialog closes, because the closed notification frees gOffer. The
// purchase is posted before the turn start resumes.
void close(bool buy) {
    const ItemOfferRec offer = *gOffer;
    gDialogStack.xCloseDialog();
    if (buy) postBuyItem(int16_t(offer.nArmy), int16_t(offer.nItem), int16_t(offer.nPrice));
    startTurn(kStageItemOffer);
}

int16_t itemOfferOnEvent(const xcEvent& ev) {
    if (!gOffer) return 0;
    // Item details open on a right press, or on a held press with bit 0 of ev.b set, and this is
    // tested before the standard handler can take the event.
    if ((ev.nType == xk_EV_RPRESS || (ev.nType == xk_EV_HELDPRESS && (ev.b & 1))) && ev.a == kIconHold) {
        itemInfoOpen(int16_t(gOffer->nItem), int16_t(ev.c), int16_t(ev.d));
        return 0;
    }
    if (warWindowStandardEvent(ev)) return 0;
    if (ev.nType == xk_EV_ACTIVATED && (ev.a == kBuy || ev.a == kDecline)) close(ev.a == kBuy);
    return 0;
}

void itemOfferOnNotify(int32_t state) {
    if (state == xk_NOTIFY_CLOSED) gOffer.reset();
    warWindowNotify(state);
}

void itemOfferOnPaint(int32_t id, int32_t x, int32_t y, int32_t) {
    if (!gOffer) return;
    const ArmyRec& a = buyer();
    const int16_t side = sideOfArmy(a);
    if (id == kMiniMap) {
        drawDialogMiniMap(x, y, kMiniW, kMiniH, kMiniMapCities, -1);
        int32_t px = 0, py = 0;
        // The offsets shift the picture from its corner to the hero's spot: with the control at
        // 10, 20 and the map point at 50, 80 it is drawn at 54, 86.
        if (miniMapPoint(a.nX, a.nY, kMiniW, kMiniH, &px, &py))
            xDrawPicture(kHeroMark, x + px - 6, y + py - 14);
    } else if (id == kHeroCell) {
        const HeroRec& h = heroOfArmy(a);
        // Each class has two neighbouring cells, the second for a female hero: class 1 female
        // gives kHeroSlot + 3.
        drawArmyCell(side, int16_t(kHeroSlot + 2 * heroClass(h) + (heroFemale(h) ? 1 : 0)), x, y, false,
                     false);
    } else if (id == kIcon) {
        drawItemIcon(int16_t(gOffer->nItem), x, y);
    }
}

} // namespace

bool itemOfferWindowOpen(const ItemOfferRec& offer) {
    if (!warWindowCanOpen() || gOffer) return false;
    // gOffer is set before the dialog opens, since the callbacks do nothing without it. If opening
    // fails it is cleared again, or every later offer would be refused.
    gOffer.reset(new (std::nothrow) ItemOfferRec(offer));
    if (!gOffer) return false;
    if (gDialogStack.xOpenDialog(kItemOfferWindow, itemOfferOnEvent, itemOfferOnRefresh, warWindowHover,
                                 itemOfferOnNotify, itemOfferOnPaint, -1, -1, -1, false) != 0) {
        gOffer.reset();
        return false;
    }
    itemOfferFill();
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
    return true;
}
