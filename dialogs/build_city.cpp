/*
 * Runs two windows in which a side spends gold: one raises a city's level, the other rebuilds a
 * razed site. gBuild holds the city shown and gSite the site, and the fill, refresh and paint
 * functions work from them. The buttons do not alter the records here; they post a request with
 * the price worked out at the click. Changes to a city come back through buildCityRefreshShown,
 * which refills the window, or buildOnCityChanged, which closes it if that city is the one shown
 * and otherwise redraws the map.
 */
#include "dialogs/build_city.h"

#include <string>

#include "dialogs/city_upgrade_price.h"
#include "dialogs/dialog_conventions.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/text_table.h"
#include "mapscreen/map_messages.h"
#include "mapscreen/map_view.h"
#include "rules/city_owner.h"
#include "rules/message_senders.h"
#include "rules/site_rebuild.h"
#include "rules/war_window_kit.h"
#include "world/economy.h"
#include "world/file_record_io.h"
#include "world/game_state.h"
#include "world/rule_services.h"
#include "world/state_queries.h"

namespace {

// The two windows number their controls separately, so the same id means different things in each:
// 2 is Close here and Rebuild in the site window.
enum : int32_t { kGold = 1, kClose = 2, kMiniMap = 4, kCityLine = 5, kOffer2 = 6, kOffer3 = 7 };
enum : int32_t { kMapHold = 8, kBuy2 = 9, kBuy3 = 10, kEngineers = 11 };
enum : int32_t { kRebuild = 2, kCancel = 3, kSitePicture = 4, kSiteName = 5, kPrice = 6, kSiteGold = 7 };
enum : int32_t { kSiteEngineers = 8 };
constexpr uint16_t kLostTexts = 14, kEngineerText = 20, kCityText = 69, kRazedText = 70, kOfferText = 71;
constexpr uint16_t kTopText = 72, kGoldText = 73, kSiteText = 74, kPriceText = 75;
constexpr int32_t kMapW = 200, kMapH = 250, kSiteSheet = 80, kSiteCell = 48, kRazedRow = 192;
constexpr int16_t kLostTenths = 20;

// nCity is -1 while the window is closed. A city change that arrives while another window is on
// top is kept in the pending fields; there is room for one, so a later change replaces it.
struct BuildCityState {
    int16_t nCity = -1;
    uint8_t bPending = 0;
    uint16_t nPendingCity = 0;
};
BuildCityState gBuild;
int16_t gSite = -1;

// Expects the id the dialog stack reports, which for the build window is kBuildCityList (55), not
// kBuildCityWindow (51).
bool onTop(int32_t window) {
    return gDialogStack.xGetCurrentId() == static_cast<uint32_t>(window);
}

void showEngineers(int32_t id, int16_t side) {
    const int16_t points = bestEngineerBonus(side);
    // Each point is shown as ten per cent, so 3 points print as 30; without points the label is
    // emptied.
    if (points > 0)
        xSetLabelTextF(id, gTextTable.xGetString(kEngineerText, 0), {points * 10});
    else
        xSetLabelText(id, "");
}

void showGold(int32_t id, int16_t side) {
    xSetLabelTextF(id, gTextTable.xGetString(kGoldText, 0), {formatMoney(g.Side[side].nGold)});
}

std::string levelName(const CityRec& c, int level) {
    // The remainder and the mask keep both indexes inside the name table, so level 5 would read
    // entry 1. Returning a std::string copies the text before the FieldText temporary goes away.
    return FieldText(g.szCityLevel[c.nCitySet % kCitySets][level & 3]).c_str();
}

void offer(int32_t id, const CityRec& c, int16_t level) {
    const std::string price = formatMoney(cityUpgradeCost(gBuild.nCity, level));
    xSetLabelTextF(id, gTextTable.xGetString(kOfferText, 0), {levelName(c, level).c_str(), price.c_str()});
}

// Indexes g.City without a check, so gBuild.nCity must already be a valid city.
void buildFill() {
    const CityRec& c = g.City[gBuild.nCity];
    showGold(kGold, g.nCurSide);
    xSetLabelTextF(kCityLine, gTextTable.xGetString(kCityText, 0),
                   {FieldText(c.szName).c_str(), levelName(c, c.nLevel).c_str(), int{c.nLevel}});
    // A razed city (0) can buy nothing, level 1 can go to 2 or straight to 3, and level 2 only to
    // 3. Higher levels show the same text on both lines.
    switch (c.nLevel) {
    case 0:
        xSetLabelText(kOffer2, gTextTable.xGetString(kRazedText, 0));
        xSetLabelText(kOffer3, gTextTable.xGetString(kRazedText, 0));
        break;
    case 1:
        offer(kOffer2, c, 2);
        offer(kOffer3, c, 3);
        break;
    case 2:
        xSetLabelText(kOffer2, gTextTable.xGetString(kTopText, 0));
        offer(kOffer3, c, 3);
        break;
    default:
        xSetLabelText(kOffer2, gTextTable.xGetString(kTopText, 0));
        xSetLabelText(kOffer3, gTextTable.xGetString(kTopText, 0));
        break;
    }
    showEngineers(kEngineers, g.nCurSide);
    xMarkControlDirty(kMiniMap);
}

// A price below 1 counts as not for sale, unlike in siteRefresh, where a price of 0 is accepted.
// Gold equal to the price is enough.
bool affordable(int16_t price) {
    return price >= 1 && g.nCurSide >= 0 && g.nCurSide < kPlayingSides && price <= g.Side[g.nCurSide].nGold;
}

void buildRefresh() {
    xShowControl(kMapHold);
    xSetControlState(kMapHold, xk_STATE_NORMAL);
    xSetControlState(kBuy2,
                     affordable(cityUpgradeCost(gBuild.nCity, 2)) ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    xSetControlState(kBuy3,
                     affordable(cityUpgradeCost(gBuild.nCity, 3)) ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    xSetControlState(kClose, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

void redraw() {
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}

void showCity(int16_t city) {
    gBuild.nCity = city;
    buildFill();
    redraw();
}

// Notes the change first and acts only when the build window is on top, because xCloseDialog would
// otherwise hit the window covering it. buildOnNotify calls this again once the window is
// uncovered.
void buildOnCityChanged(int16_t city) {
    gBuild.bPending = 1;
    gBuild.nPendingCity = static_cast<uint16_t>(city);
    if (!onTop(kBuildCityList)) return;
    gBuild.bPending = 0;
    if (gBuild.nCity == city) {
        gDialogStack.xCloseDialog();
        postMapMessage(gTextTable.xGetString(kLostTexts, 0), kLostTenths);
        postMapMessage(gTextTable.xGetString(kLostTexts, 1), kLostTenths);
    } else {
        xMarkControlDirty(kMiniMap);
        gDialogStack.xDrawDirty();
    }
}

void pressMap(const xcEvent& ev) {
    const xcControl* hold = gDialogStack.xFindControl(kMapHold);
    int16_t cx = 0, cy = 0;
    if (!hold || !miniMapCell(ev.c - hold->x1, ev.d - hold->y1, kMapW, kMapH, &cx, &cy)) return;
    const int16_t city = nearestCity(cx, cy, static_cast<uint16_t>(g.nCurSide), true);
    // Dragging within the reach of the same city does not refill the window again.
    if (city >= 0 && city != gBuild.nCity) showCity(city);
}

int16_t buildOnEvent(const xcEvent& ev) {
    if ((ev.nType == xk_EV_HELDPRESS || ev.nType == xk_EV_HELDDRAG) && ev.a == kMapHold) {
        pressMap(ev);
        return 0;
    }
    if (warWindowStandardEvent(ev)) return 0;
    if (ev.nType != xk_EV_ACTIVATED) return 0;
    if (ev.a == kClose) {
        gDialogStack.xCloseDialog();
    } else if (ev.a == kBuy2 || ev.a == kBuy3) {
        const auto level = static_cast<int16_t>(ev.a == kBuy2 ? 2 : 3);
        // The window stays open after the request; its figures change when buildCityRefreshShown
        // is called for this city.
        postUpgradeCityRequest(gBuild.nCity, level, cityUpgradeCost(gBuild.nCity, level));
    }
    return 0;
}

void buildOnNotify(int32_t state) {
    // Makes buildCityShown report -1 and keeps buildCityRefreshShown from touching a closed
    // window.
    if (state == xk_NOTIFY_CLOSED) gBuild.nCity = -1;
    if (state == xk_NOTIFY_UNCOVERED && gBuild.bPending) {
        buildOnCityChanged(static_cast<int16_t>(gBuild.nPendingCity));
        // The replayed change may have closed this window, and then the usual uncover handling
        // must not run for it.
        if (!onTop(kBuildCityList)) return;
    }
    warWindowNotify(state);
}

void buildOnPaint(int32_t id, int32_t x, int32_t y, int32_t) {
    // Painting may happen while the window opens, before showCity has chosen a city; nCity is then
    // still -1.
    if (id == kMiniMap && gBuild.nCity >= 0)
        drawDialogMiniMap(x, y, kMapW, kMapH, kMiniMapCity, gBuild.nCity);
}

void siteFill() {
    const SiteRec& s = g.Site[gSite];
    xSetLabelTextF(kSiteName, gTextTable.xGetString(kSiteText, 0), {FieldText(s.szName).c_str()});
    xSetLabelTextF(kPrice, gTextTable.xGetString(kPriceText, 0),
                   {formatMoney(rebuildSitePrice(gSite, g.nCurSide))});
    showGold(kSiteGold, g.nCurSide);
    showEngineers(kSiteEngineers, g.nCurSide);
}

void siteRefresh() {
    // A price of 0 (ten Engineer points or more) is never above the gold: Rebuild stays offered.
    const bool pays = rebuildSitePrice(gSite, g.nCurSide) <= g.Side[g.nCurSide].nGold;
    xSetControlState(kRebuild, pays ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    xSetControlState(kCancel, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

int16_t siteOnEvent(const xcEvent& ev) {
    if (warWindowStandardEvent(ev)) return 0;
    if (ev.nType != xk_EV_ACTIVATED) return 0;
    // Site and side are read before the window closes, so the request does not depend on anything
    // that closing it sets off.
    const int16_t site = gSite, side = g.nCurSide;
    if (ev.a == kRebuild) {
        gDialogStack.xCloseDialog();
        postRebuildSiteRequest(site, rebuildSitePrice(site, side), side);
    } else if (ev.a == kCancel) {
        gDialogStack.xCloseDialog();
    }
    return 0;
}

void siteOnPaint(int32_t id, int32_t x, int32_t y, int32_t) {
    if (id != kSitePicture || gSite < 0) return;
    // The type picks one of eight 48-pixel columns in the razed row: type 10 gives column 2, at x
    // 96.
    const int32_t type = g.Site[gSite].nType % 8;
    xTransScrId(kSiteSheet, type * kSiteCell, kRazedRow, kSiteCell, kSiteCell, x, y);
}

bool currentSide() {
    return g.nCurSide >= 0 && g.nCurSide < kPlayingSides;
}

} // namespace

// Takes the best single hero, not the sum over heroes: one hero with 2 from ability and 1 from an
// item, and another with 4, give 4. Starting from 0 means a negative total is never returned.
int16_t bestEngineerBonus(int16_t side) {
    int16_t best = 0;
    for (int16_t i = 1; i < g.nArmy && i < kMaxArmies; ++i) {
        const ArmyRec& a = g.Army[i];
        if (!armyInUse(a) || armySide(a) != unsigned(side) || armySlot(a) != kHeroSlot) continue;
        BonusRec own{};
        int total = findHeroAbility(i, BONUS_ENGINEER, &own) ? own.nValue : 0;
        // The rule services are optional hooks; one that is not set adds nothing.
        if (gWorldRuleServices.getBestSpellEffect)
            total += gWorldRuleServices.getBestSpellEffect(i, a.nX, a.nY, BONUS_ENGINEER);
        if (gWorldRuleServices.getBestItemEffect)
            total += gWorldRuleServices.getBestItemEffect(i, a.nX, a.nY, BONUS_ENGINEER);
        if (total > best) best = static_cast<int16_t>(total);
    }
    return best;
}

void buildCityOpen(int16_t x, int16_t y) {
    if (!currentSide()) return;
    // One negative coordinate is enough to replace both with the middle of the view: a view from
    // column 10, 21 wide, gives 10 + 10 = 20.
    if (x < 0 || y < 0) {
        int16_t vx = 0, vy = 0, vw = 0, vh = 0;
        gMapView.getVisibleArea(&vx, &vy, &vw, &vh);
        x = static_cast<int16_t>(vx + vw / 2);
        y = static_cast<int16_t>(vy + vh / 2);
    }
    const int16_t city = nearestCity(x, y, static_cast<uint16_t>(g.nCurSide), true);
    if (city < 0 || !canOpenDialog()) return;
    // Drops a change left over from an earlier opening, which would otherwise be replayed at the
    // next uncover and could close the window.
    gBuild.bPending = 0;
    setCityChangedHandler(CITY_CHANGED_BUILD_CITY, buildOnCityChanged);
    if (gDialogStack.xOpenDialog(kBuildCityWindow, buildOnEvent, buildRefresh, warWindowHover, buildOnNotify,
                                 buildOnPaint, -1, -1, -1, false) != 0)
        return;
    // The city is set and the labels filled only after the window has opened; a failed opening
    // leaves nCity as it was.
    showCity(city);
}

void buildCityRefreshShown(int16_t city) {
    if (gBuild.nCity != city || !onTop(kBuildCityList)) return;
    buildFill();
    redraw();
}

int16_t buildCityShown() {
    return gBuild.nCity;
}

void rebuildSiteOpen(int16_t site) {
    // The range checks come before bRazed because they guard the index into g.Site.
    if (!currentSide() || site < 0 || site >= g.nSite || site >= kMaxSites || !g.Site[site].bRazed) return;
    if (!canOpenDialog()) return;
    // Set before opening, since siteRefresh and siteOnPaint work from it.
    gSite = site;
    if (gDialogStack.xOpenDialog(kRebuildSiteWindow, siteOnEvent, siteRefresh, warWindowHover,
                                 warWindowNotify, siteOnPaint, -1, -1, -1, false) != 0)
        return;
    siteFill();
    redraw();
}
