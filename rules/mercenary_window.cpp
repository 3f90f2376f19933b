/*
 * Presents one mercenary offer and carries the answer back to the turn start. mercenaryWindowOpen
 * copies the offer into gMercOffer, opens the dialog with the local callbacks and fills its
 * labels; the callbacks work from that copy until the closing notification frees it. Accepting
 * hires the band through acceptMercenaryOffer, and both answers end in startTurn.
 */
#include "rules/mercenary_window.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/text_table.h"
#include "rules/start_of_turn.h"
#include "rules/war_window_kit.h"
#include "world/economy.h"
#include "world/game_state.h"

namespace {

enum : int32_t {
    kMiniMap = 1,
    kFirstIcon = 3,  // 3-10
    kFirstLine = 11, // 11-14
    kPicture = 15,
    kGold = 16,
    kAccept = 17,
    kDecline = 18,
    kInformation = 19,
};
constexpr int kIcons = 8;
constexpr int32_t kMiniW = 160, kMiniH = 120;

std::unique_ptr<MercenaryOfferRec> gMercOffer; // while the window is open

std::string typeName(const MercenaryOfferRec& o) {
    // Side and type are clamped to kPlayingSides and the last slot before indexing. strnlen stops
    // at the field's size when a name fills it without an ending zero.
    const ArmyTypeRec& t =
        g.ArmyType[std::min<int>(o.nSide, kPlayingSides)][std::min<int>(o.nType, kArmyTypeSlots - 1)];
    return std::string(t.szName, strnlen(t.szName, sizeof t.szName));
}

std::string cityName(const MercenaryOfferRec& o) {
    if (o.nCity >= kMaxCities) return "";
    const CityRec& c = g.City[o.nCity];
    return std::string(c.szName, strnlen(c.szName, sizeof c.szName));
}

void fill() {
    const MercenaryOfferRec& o = *gMercOffer;
    const std::string type = typeName(o), city = cityName(o);
    const int count = o.nCount;
    // A free band takes its lines from text group 263 and leaves the gold label unset; a paid one
    // uses group 264 and also shows the price and the side's gold.
    if (o.nPrice == 0) {
        xSetLabelText(kFirstLine, gTextTable.xGetString(263, 0));
        xSetLabelTextF(kFirstLine + 1, gTextTable.xGetString(263, 1), {count, type.c_str()});
        xSetLabelTextF(kFirstLine + 2, gTextTable.xGetString(263, 2), {city.c_str()});
        xSetLabelText(kFirstLine + 3, gTextTable.xGetString(263, 3));
        return;
    }
    xSetLabelTextF(kFirstLine, gTextTable.xGetString(264, 0), {count, type.c_str()});
    xSetLabelText(kFirstLine + 1, city.c_str());
    xSetLabelText(kFirstLine + 2, gTextTable.xGetString(264, 1));
    xSetLabelTextF(kFirstLine + 3, gTextTable.xGetString(264, 2), {formatMoney(o.nPrice)});
    if (o.nSide < kPlayingSides)
        xSetLabelTextF(kGold, gTextTable.xGetString(265, 0), {formatMoney(g.Side[o.nSide].nGold)});
}

void refresh() {
    for (int32_t id : {kInformation, kAccept, kDecline}) xSetControlState(id, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

void answer(bool accept) {
    // Copied first because notify frees gMercOffer when the dialog closes. The hire is requested
    // before the turn start goes on.
    const MercenaryOfferRec offer = *gMercOffer;
    gDialogStack.xCloseDialog();
    if (accept) acceptMercenaryOffer(offer);
    startTurn(kStageMercenaries);
}

int16_t event(const xcEvent& ev) {
    if (!gMercOffer) return 0;
    // Handled ahead of the standard window events, so a right press and an activation of this
    // control both show the type's information.
    if ((ev.nType == xk_EV_RPRESS || ev.nType == xk_EV_ACTIVATED) && ev.a == kInformation) {
        showTypeInformation(static_cast<int16_t>(gMercOffer->nSide), static_cast<int16_t>(gMercOffer->nType),
                            ev.c, ev.d);
        return 0;
    }
    if (warWindowStandardEvent(ev)) return 0;
    if (ev.nType == xk_EV_ACTIVATED && ev.a == kAccept)
        answer(true);
    else if (ev.nType == xk_EV_ACTIVATED && ev.a == kDecline)
        answer(false);
    return 0;
}

void notify(int32_t state) {
    if (state == xk_NOTIFY_CLOSED) gMercOffer.reset();
    warWindowNotify(state);
}

void paint(int32_t id, int32_t x, int32_t y, int32_t) {
    if (!gMercOffer) return;
    const MercenaryOfferRec& o = *gMercOffer;
    const int16_t side = static_cast<int16_t>(o.nSide);
    if (id == kMiniMap) drawDialogMiniMap(x, y, kMiniW, kMiniH, kMiniMapCity, static_cast<int16_t>(o.nCity));
    if (id == kPicture) drawLoadedTypePicture(x, y);
    // With a band of 3, controls 3 to 5 draw the army type and controls 6 to 10 are drawn with -1
    // in its place.
    if (id >= kFirstIcon && id < kFirstIcon + kIcons)
        drawArmyCell(side, id - kFirstIcon < o.nCount ? static_cast<int16_t>(o.nType) : int16_t{-1}, x, y,
                     false, false);
}

} // namespace

bool mercenaryWindowOpen(const MercenaryOfferRec& offer) {
    if (!warWindowCanOpen()) return false;
    // Stored before xOpenDialog because the callbacks read it. If opening fails it is freed again,
    // and the false result leaves resuming the turn to the caller.
    gMercOffer.reset(new (std::nothrow) MercenaryOfferRec(offer));
    if (!gMercOffer) return false;
    loadTypePicture(static_cast<int16_t>(offer.nSide), static_cast<int16_t>(offer.nType));
    if (gDialogStack.xOpenDialog(kMercenaryDialog, event, refresh, warWindowHover, notify, paint, -1, -1, -1,
                                 false) != 0) {
        gMercOffer.reset();
        return false;
    }
    // The labels belong to the dialog's controls, so they are set once it is open and then drawn.
    fill();
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
    return true;
}
