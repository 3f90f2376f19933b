/*
 * Runs a dialog that steps through the current side's heroes and shows one of them with his stack,
 * figures and items. What it shows is kept in one Inventory record, gInv, which exists from
 * heroInventoryOpen until the closing notice and also marks the window as open. Any change of hero
 * or items goes through showAgain, which gathers the lists again before filling and drawing the
 * controls. Double clicks on items just post requests; the lists follow when
 * heroInventoryItemsChanged is called. A tile change is noted in the record and acted on once the
 * window is on top of the dialog stack.
 */
#include "dialogs/hero_inventory.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>

#include "dialogs/hero_windows.h"
#include "dialogs/info_popups.h"
#include "dialogs/item_rows.h"
#include "dialogs/unit_info.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/text_table.h"
#include "mapscreen/map_frame.h"
#include "mapscreen/map_paint.h"
#include "mapscreen/map_view.h"
#include "rules/city_owner.h"
#include "rules/hero_items.h"
#include "rules/message_senders.h"
#include "rules/war_armies.h"
#include "rules/war_window_kit.h"
#include "world/economy.h"
#include "world/file_record_io.h"
#include "world/game_state.h"
#include "world/selection.h"
#include "world/state_queries.h"

namespace {

// The painting and event code relies on the runs: cell k has id 2 + k and its button 26 + k, and
// the badges from kStrength to kView are consecutive.
enum : int32_t {
    kName = 1,
    kFirstCell = 2, // 2-9
    kCarried = 10,
    kGround = 11,
    kMiniMap = 16,
    kMiniMapHold = 17,
    kLevel = 24,
    kHint = 25,
    kFirstCellButton = 26, // 26-33
    kClose = 34,
    kPrevious = 35,
    kNext = 36,
    kClass = 37,
    kStrength = 38,
    kHits = 39,
    kLeadership = 40,
    kMoves = 41,
    kView = 42,
};
constexpr int kListedHeroes = 6;
constexpr int32_t kMiniW = 200, kMiniH = 250;
constexpr int32_t kOtherHeroMark = 70, kCurrentHeroMark = 71;
constexpr int16_t kSideBackdrop = 34;

// army, x and y are parallel arrays whose first heroes entries count, with current an index into
// them. stack holds army indices; ground and carried hold indices into g.Item, one per list row.
// The pending fields keep a reported cell until the window is on top.
struct Inventory {
    int current = 0;
    int heroes = 0;
    int16_t army[kListedHeroes] = {};
    int16_t x[kListedHeroes] = {}, y[kListedHeroes] = {};
    int stackCount = 0;
    uint16_t stack[kStackMembers] = {};
    int groundCount = 0, carriedCount = 0;
    int16_t ground[kMaxItems] = {}, carried[kMaxItems] = {};
    bool pending = false;
    int16_t pendingX = 0, pendingY = 0;
};
std::unique_ptr<Inventory> gInv;

bool onTop() {
    return gInv && gDialogStack.xGetCurrentId() == kHeroInventoryList;
}

// Needs an open record with at least one hero listed; heroInventoryOpen drops the record when the
// side has none.
int16_t currentArmy() {
    return gInv->army[gInv->current];
}

const ArmyRec& currentHero() {
    return g.Army[currentArmy()];
}

// A hero can be listed while his army has a negative nX. His cell is then the one heroItemCell
// gave, kept in the record's x and y.
bool onMap() {
    return currentHero().nX >= 0;
}

// The side's heroes with their cells, the first six of them (the window has room for six).
void buildHeroList() {
    Inventory& v = *gInv;
    v.heroes = 0;
    // The scan starts at army 1 and is bounded by the array's size as well as by the count, and it
    // stops as soon as six heroes are found.
    for (int16_t i = 1; i < std::min<int>(g.nArmy, kMaxArmies) && v.heroes < kListedHeroes; ++i) {
        const ArmyRec& a = g.Army[i];
        int16_t x = 0, y = 0;
        if (!armyInUse(a) || !isHeroArmy(a) || sideOfArmy(a) != g.nCurSide || !heroItemCell(i, &x, &y))
            continue;
        v.army[v.heroes] = i;
        v.x[v.heroes] = x;
        v.y[v.heroes] = y;
        ++v.heroes;
    }
    // With no hero listed the upper limit would be -1, below the lower one, which std::clamp does
    // not allow; hence the inner max.
    v.current = std::clamp(v.current, 0, std::max(v.heroes - 1, 0));
}

void collectHeroItems() {
    Inventory& v = *gInv;
    const ArmyRec& a = currentHero();
    // Items are matched to the hero's index, not to his army's: the two number different arrays.
    const int16_t hero = int16_t(armyHeroIndex(a));
    if (onMap()) {
        v.stackCount = std::min<int>(armiesAt(a.nX, a.nY, v.stack), kStackMembers);
        sortArmyList(sideOfArmy(a), int16_t(v.stackCount), v.stack);
    } else {
        // Off the map there is no cell to search, so the stack is the hero alone and the ground
        // list stays empty.
        v.stackCount = 1;
        v.stack[0] = uint16_t(currentArmy());
    }
    v.carriedCount = v.groundCount = 0;
    for (int16_t i = 0; i < std::min<int>(g.nItem, kMaxItems); ++i) {
        const ItemRec& it = g.Item[i];
        if (carriedBy(i, hero)) v.carried[v.carriedCount++] = i;
        if (onMap() && itemState(it) == ITEM_ON_MAP && it.nX == a.nX && it.nY == a.nY)
            v.ground[v.groundCount++] = i;
    }
}

void refreshItemLists() {
    setOwnerListRows(kCarried, gInv->carriedCount);
    setOwnerListRows(kGround, gInv->groundCount);
}

void heroInventoryFill(bool) {
    const ArmyRec& a = currentHero();
    const HeroRec& h = heroOfArmy(a);
    const HeroClassRec& c = classOfHero(a);
    // Levels count from 0 inside and from 1 on screen: a heroLevel of 0 takes title 0 and shows as
    // (1). The cap keeps the title index inside the array.
    const unsigned level = std::min<unsigned>(heroLevel(h), kHeroLevels - 1);
    xSetLabelText(kName, FieldText(h.szName).c_str());
    xSetLabelTextF(kLevel, "%s (%d)", {FieldText(c.szLevelTitle[level]).c_str(), int(level + 1)});
    xSetLabelTextF(kClass, "%s", {FieldText(c.szName).c_str()});
    xSetLabelText(kHint, gTextTable.xGetString(13, 0));
    for (int32_t id = kStrength; id <= kView; ++id) xMarkControlDirty(id);
    xMarkControlDirty(kMiniMap);
    for (int k = 0; k < kStackMembers; ++k) xMarkControlDirty(kFirstCell + k);
}

// Buttons beyond the stack are disabled, matching the stackCount limit in the event code, and
// stepping needs at least two heroes.
void heroInventoryOnRefresh() {
    if (!gInv) return;
    for (int k = 0; k < kStackMembers; ++k)
        xSetControlState(kFirstCellButton + k, k < gInv->stackCount ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    xSetControlState(kMiniMapHold, xk_STATE_NORMAL);
    const int16_t stepping = gInv->heroes > 1 ? xk_STATE_NORMAL : xk_STATE_DISABLED;
    xSetControlState(kPrevious, stepping);
    xSetControlState(kNext, stepping);
    xSetControlState(kClose, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

// The gathering comes first, because the row counts and the painting read what it leaves in the
// record.
void showAgain() {
    collectHeroItems();
    refreshItemLists();
    heroInventoryFill(false);
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}

void makeCurrent(int index) {
    gInv->current = index;
    showAgain();
}

// Acts on a reported cell, at once or when the window is uncovered. If the shown hero's army is
// gone or stands on that cell, closeForHeroMovedOn is called; if another listed hero was there,
// the list is rebuilt; otherwise nothing changes.
void runTileChange() {
    if (!gInv || !gInv->pending || !onTop()) return;
    Inventory& v = *gInv;
    v.pending = false;
    const ArmyRec& a = currentHero();
    if (!armyInUse(a) || (a.nX == v.pendingX && a.nY == v.pendingY)) {
        closeForHeroMovedOn();
        return;
    }
    for (int i = 0; i < v.heroes; ++i) {
        if (v.x[i] != v.pendingX || v.y[i] != v.pendingY) continue;
        const int16_t shown = currentArmy();
        buildHeroList();
        // The rebuild can shift positions, so the shown hero is looked up by army index: if he was
        // entry 2 and entry 0 has dropped out, he is now entry 1.
        for (int k = 0; k < v.heroes; ++k)
            if (v.army[k] == shown) v.current = k;
        showAgain();
        return;
    }
}

void activateItem(int32_t list, int32_t row) {
    const Inventory& v = *gInv;
    const int16_t hero = int16_t(armyHeroIndex(currentHero()));
    const int16_t x = v.x[v.current], y = v.y[v.current];
    // The cell comes from the record, not from the army, so that a hero whose own nX is negative
    // can still have one. Without a cell neither request is posted.
    if (x < 0 || y < 0) return;
    if (list == kCarried && row >= 0 && row < v.carriedCount) postDropItemRequest(hero, v.carried[row], x, y);
    if (list == kGround && row >= 0 && row < v.groundCount) postTakeItemRequest(hero, v.ground[row]);
}

// Gives -1 for a row outside the list or for a control that is neither list, and callers test for
// that before indexing g.Item.
int16_t itemOfRow(int32_t list, int32_t row) {
    const Inventory& v = *gInv;
    if (list == kCarried && row >= 0 && row < v.carriedCount) return v.carried[row];
    if (list == kGround && row >= 0 && row < v.groundCount) return v.ground[row];
    return -1;
}

void pressMiniMap(const xcEvent& ev) {
    const int i = listedCellAtPress(kMiniMapHold, ev.c, ev.d, kMiniW, kMiniH, gInv->x, gInv->y, gInv->heroes);
    if (i >= 0) makeCurrent(i);
}

int16_t heroInventoryOnEvent(const xcEvent& ev) {
    if (!gInv) return 0;
    // Held presses on the cells and the mini map are taken before warWindowStandardEvent, which
    // could otherwise claim them.
    if (ev.nType == xk_EV_HELDPRESS && ev.a >= kFirstCellButton &&
        ev.a < kFirstCellButton + gInv->stackCount) {
        unitInfoShowArmy(int16_t(ev.c), int16_t(ev.d), int16_t(gInv->stack[ev.a - kFirstCellButton]));
        return 0;
    }
    if (ev.nType == xk_EV_HELDPRESS && ev.a == kMiniMapHold && !(ev.b & 1)) {
        pressMiniMap(ev);
        return 0;
    }
    if (warWindowStandardEvent(ev)) return 0;
    switch (ev.nType) {
    case xk_EV_LISTDBLCLICK:
        activateItem(ev.a, ev.b);
        break;
    case xk_EV_LISTRCLICK:
        if (const int16_t item = itemOfRow(ev.a, ev.b); item >= 0)
            itemInfoOpen(item, int16_t(ev.c), int16_t(ev.d));
        break;
    case xk_EV_ACTIVATED:
        // Closing can free gInv through the closing notice. The test below compares ev.a first,
        // and kClose fails it, so the record is not read afterwards.
        if (ev.a == kClose) gDialogStack.xCloseDialog();
        if ((ev.a == kPrevious || ev.a == kNext) && gInv->heroes > 1)
            makeCurrent((gInv->current + (ev.a == kNext ? 1 : gInv->heroes - 1)) % gInv->heroes);
        break;
    default:
        break;
    }
    return 0;
}

void heroInventoryOnNotify(int32_t state) {
    if (state == xk_NOTIFY_CLOSED) gInv.reset();
    if (state == xk_NOTIFY_UNCOVERED && gInv) {
        runTileChange();
        // runTileChange may have closed the window, so onTop is asked again before the controls
        // are touched.
        if (onTop()) heroInventoryOnRefresh();
    }
    warWindowNotify(state);
}

int32_t badgeValue(int32_t id) {
    const ArmyRec& a = currentHero();
    BonusRec leadership{};
    switch (id) {
    case kStrength:
        return int32_t(armyStrength(a));
    case kHits:
        return int32_t(armyHits(a));
    case kLeadership:
        return findHeroAbility(currentArmy(), BONUS_LEADERSHIP, &leadership) ? leadership.nValue : 0;
    case kMoves:
        return int32_t(armyMaxMoves(a));
    default:
        return int32_t(armyViewBonus(a));
    }
}

void paintMiniMap(int32_t x, int32_t y) {
    drawDialogMiniMap(x, y, kMiniW, kMiniH, kMiniMapCities, -1);
    for (int i = 0; i < gInv->heroes; ++i) {
        int32_t px = 0, py = 0;
        if (!miniMapPoint(gInv->x[i], gInv->y[i], kMiniW, kMiniH, &px, &py)) continue;
        if (i != gInv->current) xDrawPicture(kOtherHeroMark, x + px - 6, y + py - 14);
    }
    // The current hero's mark is drawn after the others, so it stays on top where marks overlap.
    int32_t px = 0, py = 0;
    if (miniMapPoint(gInv->x[gInv->current], gInv->y[gInv->current], kMiniW, kMiniH, &px, &py))
        xDrawPicture(kCurrentHeroMark, x + px - 6, y + py - 14);
}

void paintItemRow(int32_t list, int32_t x, int32_t y, int32_t row) {
    const int16_t item = itemOfRow(list, row);
    if (item < 0) return;
    const int16_t colour = xGetListSelection(list) == row ? kItemRowSelected : kItemRowPlain;
    drawItemRow(item, x, y, FieldText(g.Item[item].szName).c_str(), colour);
}

void heroInventoryOnPaint(int32_t id, int32_t x, int32_t y, int32_t row) {
    if (!gInv) return;
    const int16_t side = sideOfArmy(currentHero());
    if (id >= kFirstCell && id < kFirstCell + kStackMembers) {
        const int k = id - kFirstCell;
        if (k < gInv->stackCount)
            drawArmyIcon(int16_t(x), int16_t(y), int16_t(gInv->stack[k]), 0xFFFF,
                         int16_t(kSideBackdrop + side), 0, -1);
        else
            xDrawPicture(kSideBackdrop + side, x, y);
    } else if (id == kCarried || id == kGround) {
        paintItemRow(id, x, y, row);
    } else if (id == kMiniMap) {
        paintMiniMap(x, y);
    } else if (id >= kStrength && id <= kView) {
        drawNumberBadge(int16_t(x), int16_t(y), badgeValue(id), false, false, true);
    }
}

} // namespace

void heroInventoryOpen() {
    if (!warWindowCanOpen() || gInv || g.nCurSide < 0 || g.nCurSide >= kPlayingSides) return;
    gInv.reset(new (std::nothrow) Inventory());
    if (!gInv) return;
    buildHeroList();
    if (gInv->heroes == 0) {
        gInv.reset();
        return;
    }
    int16_t vx = 0, vy = 0, vw = 0, vh = 0;
    gMapView.getVisibleArea(&vx, &vy, &vw, &vh);
    // Starts with the hero nearest the middle of the visible map: vx 10 and vw 21 give column 20.
    // A negative result falls back to entry 0.
    gInv->current = std::max(
        nearestListedCell(gInv->x, gInv->y, gInv->heroes, int16_t(vx + vw / 2), int16_t(vy + vh / 2)), 0);
    // Gathered before the dialog opens, since the refresh and paint callbacks read the stack; the
    // row counts are set after it, when the list controls exist.
    collectHeroItems();
    setTileChangedHandler(TILE_CHANGED_HERO_INVENTORY, heroInventoryOnTileChanged);
    if (gDialogStack.xOpenDialog(kHeroInventoryWindow, heroInventoryOnEvent, heroInventoryOnRefresh,
                                 warWindowHover, heroInventoryOnNotify, heroInventoryOnPaint, -1, -1, -1,
                                 false) != 0) {
        gInv.reset();
        return;
    }
    refreshItemLists();
    heroInventoryFill(true);
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}

void heroInventoryItemsChanged(int16_t army) {
    // onTop comes first because it also checks gInv, which currentArmy reads without a test.
    if (!onTop() || currentArmy() != army) return;
    showAgain();
}

void heroInventoryOnTileChanged(int16_t x, int16_t y) {
    // The handler stays set after the window closes, so a call can find no record.
    if (!gInv) return;
    gInv->pending = true;
    gInv->pendingX = x;
    gInv->pendingY = y;
    runTileChange();
}
