/*
 * Runs the sale window from one shared record, gSale. Opening resets it and collects the current
 * side's heroes once; the items of the hero shown are gathered again from the game state at each
 * fill. A list row is therefore an index into gSale.item, not an item number. Selling posts a
 * request and leaves the rows as they are. Changing the hero drops the selection, refills the list
 * and redraws.
 */
#include "dialogs/item_sale.h"

#include <algorithm>
#include <string>

#include "dialogs/hero_windows.h"
#include "dialogs/info_popups.h"
#include "dialogs/item_rows.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "mapscreen/map_paint.h"
#include "rules/city_owner.h"
#include "rules/hero_items.h"
#include "rules/item_offers.h"
#include "rules/message_senders.h"
#include "rules/war_armies.h"
#include "rules/war_window_kit.h"
#include "world/economy.h"
#include "world/file_record_io.h"
#include "world/game_state.h"
#include "world/selection.h"

namespace {

enum : int32_t {
    kClose = 1,
    kHeroPicture = 3,
    kHeroCount = 4,
    kPrevious = 5,
    kNext = 6,
    kHeroName = 7,
    kGold = 8,
    kSell = 9,
    kItems = 10,
    kMiniMap = 11,
    kMiniMapHold = 12,
};
constexpr int32_t kMiniW = 200, kMiniH = 250;
constexpr int32_t kHeroMark = 71;
constexpr int16_t kSideBackdrop = 34;

// The arrays army, x and y run in parallel and are valid below heroes; item is valid below rows.
// current indexes the hero arrays, and selected is a list row or -1 for none.
struct Sale {
    bool open = false;
    int heroes = 0;
    int current = 0;
    int16_t army[kMaxHeroes] = {};
    int16_t x[kMaxHeroes] = {}, y[kMaxHeroes] = {};
    int selected = -1;
    int rows = 0;
    int16_t item[kMaxItems] = {};
    // Holds one reported cell; a later report replaces one not yet handled.
    bool pending = false;
    int16_t pendingX = 0, pendingY = 0;
};
Sale gSale;

bool onTop() {
    return gSale.open && gDialogStack.xGetCurrentId() == kItemSaleList;
}

// Army 0 stands for no hero, which cannot clash with a listed one because listHeroes starts at
// index 1.
int16_t currentArmy() {
    return gSale.heroes > 0 ? gSale.army[gSale.current] : int16_t(0);
}

// Takes armies in use that are led by a hero, belong to the current side and stand on the map; a
// negative coordinate leaves an army out. The stored positions serve presses on the mini-map,
// while painting reads the army's present position.
void listHeroes() {
    gSale.heroes = 0;
    const int16_t side = g.nCurSide;
    // The bounds keep the loop inside both the army table and the arrays of gSale, so heroes
    // beyond kMaxHeroes are not listed.
    for (int16_t i = 1; i < std::min<int>(g.nArmy, kMaxArmies) && gSale.heroes < kMaxHeroes; ++i) {
        const ArmyRec& a = g.Army[i];
        if (!armyInUse(a) || !isHeroArmy(a) || sideOfArmy(a) != side || a.nX < 0 || a.nY < 0) continue;
        gSale.army[gSale.heroes] = i;
        gSale.x[gSale.heroes] = a.nX;
        gSale.y[gSale.heroes] = a.nY;
        ++gSale.heroes;
    }
}

// Rebuilds the rows from what the hero carries now. Without a hero the list becomes empty and the
// hero labels keep their earlier text.
void itemSaleFill() {
    gSale.rows = 0;
    if (gSale.heroes > 0) {
        // Carrying is recorded by hero index, which differs from the army index kept in
        // gSale.army.
        const int16_t hero = int16_t(armyHeroIndex(g.Army[currentArmy()]));
        for (int16_t i = 0; i < std::min<int>(g.nItem, kMaxItems); ++i)
            if (carriedBy(i, hero)) gSale.item[gSale.rows++] = i;
        xSetLabelTextF(kHeroCount, "Hero %d of %d", {gSale.current + 1, gSale.heroes});
        xSetLabelText(kHeroName, FieldText(heroOfArmy(g.Army[currentArmy()]).szName).c_str());
    }
    const int16_t side = g.nCurSide;
    xSetLabelTextF(kGold, "You have %s", {formatMoney(g.Side[side % kPlayingSides].nGold)});
    setOwnerListRows(kItems, gSale.rows);
    // The list may have shrunk: with row 2 selected and two rows left, the selection becomes -1.
    // It is then set again because setOwnerListRows has cleared it in the control.
    if (gSale.selected >= gSale.rows) gSale.selected = -1;
    xSetListSelection(kItems, gSale.selected);
    // The picture and the map are drawn by itemSaleOnPaint, so a change of hero shows there only
    // once they are marked dirty.
    xMarkControlDirty(kHeroPicture);
    xMarkControlDirty(kMiniMap);
}

// Stepping needs at least two heroes and selling needs a selected row, so these buttons follow
// gSale at each refresh.
void itemSaleOnRefresh() {
    const int16_t stepping = gSale.heroes > 1 ? xk_STATE_NORMAL : xk_STATE_DISABLED;
    xSetControlState(kPrevious, stepping);
    xSetControlState(kNext, stepping);
    xSetControlState(kSell, gSale.selected >= 0 ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    xSetControlState(kMiniMapHold, xk_STATE_NORMAL);
    xSetControlState(kClose, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

// Filling goes first because it can clear the selection on which the Sell button's state depends.
void showAgain() {
    itemSaleFill();
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}

void makeCurrent(int index) {
    gSale.current = index;
    // The same row number would mean a different item under another hero, so the selection is not
    // carried over.
    gSale.selected = -1;
    showAgain();
}

void runTileChange() {
    if (!gSale.pending || !onTop()) return;
    gSale.pending = false;
    if (gSale.heroes == 0) return;
    const ArmyRec& a = g.Army[currentArmy()];
    if (!armyInUse(a) || (a.nX == gSale.pendingX && a.nY == gSale.pendingY)) closeForHeroMovedOn();
}

// Turns the row into an item number and posts the sale at the price that itemSalePrice also gives
// for the row's text.
void sellSelected() {
    if (gSale.selected < 0 || gSale.selected >= gSale.rows) return;
    const int16_t item = gSale.item[gSale.selected];
    postSellItem(g.nCurSide, item, int16_t(itemSalePrice(item)));
}

// A press need not hit a hero exactly: the nearest listed one becomes current. With no result the
// window stays as it is.
void pressMiniMap(const xcEvent& ev) {
    const int i = listedCellAtPress(kMiniMapHold, ev.c, ev.d, kMiniW, kMiniH, gSale.x, gSale.y, gSale.heroes);
    if (i >= 0) makeCurrent(i);
}

int16_t itemSaleOnEvent(const xcEvent& ev) {
    // Tested ahead of the shared handling, so a press taken here never reaches
    // warWindowStandardEvent.
    if (ev.nType == xk_EV_HELDPRESS && ev.a == kMiniMapHold && !(ev.b & 1)) {
        pressMiniMap(ev);
        return 0;
    }
    if (warWindowStandardEvent(ev)) return 0;
    switch (ev.nType) {
    case xk_EV_LISTSELECT:
        if (ev.a == kItems) {
            // A row past the end counts as no selection; the refresh that follows updates the Sell
            // button.
            gSale.selected = ev.b < gSale.rows ? ev.b : -1;
            gDialogStack.xRefresh();
            gDialogStack.xDrawDirty();
        }
        break;
    case xk_EV_LISTRCLICK:
        if (ev.a == kItems && ev.b >= 0 && ev.b < gSale.rows)
            itemInfoOpen(gSale.item[ev.b], int16_t(ev.c), int16_t(ev.d));
        break;
    case xk_EV_ACTIVATED:
        if (ev.a == kClose) gDialogStack.xCloseDialog();
        if (ev.a == kSell) sellSelected();
        // Wraps at both ends. With three heroes, Previous from 0 gives (0 + 2) % 3 = 2 and Next
        // from 2 gives (2 + 1) % 3 = 0.
        if ((ev.a == kPrevious || ev.a == kNext) && gSale.heroes > 1)
            makeCurrent((gSale.current + (ev.a == kNext ? 1 : gSale.heroes - 1)) % gSale.heroes);
        break;
    default:
        break;
    }
    return 0;
}

void itemSaleOnNotify(int32_t state) {
    // itemSaleOpen refuses while this flag is set, so it has to be cleared on closing or the
    // window could not be opened again.
    if (state == xk_NOTIFY_CLOSED) gSale.open = false;
    if (state == xk_NOTIFY_UNCOVERED && gSale.open) {
        runTileChange();
        if (onTop()) itemSaleOnRefresh();
    }
    warWindowNotify(state);
}

// Without a hero the picture and the hero's mark are left out, but the mini-map and its cities are
// still drawn.
void itemSaleOnPaint(int32_t id, int32_t x, int32_t y, int32_t row) {
    const int16_t army = currentArmy();
    if (id == kItems && row >= 0 && row < gSale.rows) {
        const int16_t item = gSale.item[row];
        const std::string text = FieldText(g.Item[item].szName).c_str() + std::string(" (") +
                                 formatMoney(itemSalePrice(item)) + ")";
        drawItemRow(item, x, y, text.c_str(), row == gSale.selected ? kItemRowSelected : kItemRowPlain);
    } else if (id == kHeroPicture && army > 0) {
        // Backdrops follow one another by side, so side 2 uses 34 + 2 = 36.
        drawArmyIcon(int16_t(x), int16_t(y), army, 0xFFFF, int16_t(kSideBackdrop + sideOfArmy(g.Army[army])),
                     0, -1);
    } else if (id == kMiniMap) {
        drawDialogMiniMap(x, y, kMiniW, kMiniH, kMiniMapCities, -1);
        int32_t px = 0, py = 0;
        if (army > 0 && miniMapPoint(g.Army[army].nX, g.Army[army].nY, kMiniW, kMiniH, &px, &py))
            xDrawPicture(kHeroMark, x + px - 6, y + py - 14);
    }
}

} // namespace

// Refuses a side outside the playing ones, since the side indexes gSelection. A side without
// heroes still gets the window, with an empty list.
void itemSaleOpen() {
    const int16_t side = g.nCurSide;
    if (!warWindowCanOpen() || gSale.open || side < 0 || side >= kPlayingSides) return;
    gSale = Sale{};
    listHeroes();
    const uint16_t leader = gSelection[side].nLeader;
    // Starts with the hero whose army is the side's selected leader; if that army is not listed,
    // the first hero stays current.
    for (int i = 0; i < gSale.heroes; ++i)
        if (gSale.army[i] == int16_t(leader)) gSale.current = i;
    setTileChangedHandler(TILE_CHANGED_ITEM_SALE, itemSaleOnTileChanged);
    if (gDialogStack.xOpenDialog(kItemSaleWindow, itemSaleOnEvent, itemSaleOnRefresh, warWindowHover,
                                 itemSaleOnNotify, itemSaleOnPaint, -1, -1, -1, false) != 0)
        return;
    // Set only after a successful opening, so a failed one does not block the next attempt.
    gSale.open = true;
    showAgain();
}

void itemSaleItemsChanged(int16_t side) {
    if (!onTop() || side != g.nCurSide) return;
    gSale.selected = -1;
    showAgain();
}

void itemSaleOnTileChanged(int16_t x, int16_t y) {
    if (!gSale.open) return;
    gSale.pending = true;
    gSale.pendingX = x;
    gSale.pendingY = y;
    runTileChange();
}
