// The city production screen: one city of the current side with its production slots, the army in
// production and the side's cities on a mini-map. Every change goes out as a game message; the
// screen only shows what the handlers left.
#include "dialogs/production_screen.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "dialogs/army_facts.h"
#include "dialogs/framed_pictures.h"
#include "dialogs/info_popups.h"
#include "dialogs/text_viewers.h"
#include "dialogs/unit_info.h"
#include "engine/bitmap.h"
#include "engine/bitmap_list.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/debug_log.h"
#include "engine/dialog_stack.h"
#include "engine/draw.h"
#include "engine/event.h"
#include "engine/text_table.h"
#include "mapscreen/map_clicks.h"
#include "mapscreen/map_frame.h"
#include "mapscreen/map_messages.h"
#include "mapscreen/map_paint.h"
#include "mapscreen/map_view.h"
#include "rules/ability_texts.h"
#include "rules/battle_setup.h"
#include "rules/buy_production.h"
#include "rules/message_senders.h"
#include "rules/new_army_stats.h"
#include "rules/start_of_turn.h"
#include "rules/vectoring.h"
#include "rules/vectoring_window.h"
#include "rules/war_window_kit.h"
#include "world/army_records.h"
#include "world/economy.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/side_type_files.h"
#include "world/state_queries.h"

namespace {

// Painting and press handling subtract the first id of a run to get a slot or badge index, so each
// run of four must stay contiguous and in its present order.
enum : int32_t {
    kMiniMap = 1,
    kMapHold = 2,
    kCityName = 3,
    kVectorMode = 4,
    kInProduction = 6,
    kFramedPicture = 8,
    kFirstSlotCell = 9, // 9-12
    kTurnsLeft = 13,
    kFirstSlotTurns = 14,  // 14-17
    kFirstSlotButton = 18, // 18-21
    kTypeName = 22,
    kMoveKind = 26,
    kAbility = 27,
    kTerrainBonus = 28,
    kClose = 29,
    kStop = 30,
    kBuy = 31,
    kVectoring = 32,
    kFirstBadge = 33, // 33-36: strength, hits, moves, upkeep
    kCityArmies = 38,
};
// Each pair is a picture control and the picture it shows while the city produces something; an
// idle city gets picture 0 there.
constexpr int32_t kFigurePicture[4][2] = {{23, 67}, {24, 64}, {25, 65}, {37, 150}};
constexpr int32_t kMapW = 200, kMapH = 250;
constexpr int16_t kCellPicture = 34, kMarkedCellPicture = 43;
constexpr uint16_t kLostText = 14;
constexpr int16_t kLostTenths = 20;
constexpr int32_t kFrameW = 142, kFrameH = 168;
constexpr int16_t kFrameInside = 59;

// bVector is not reset on opening, so the vector mode of the last visit comes back, and fill(true)
// puts it into the check box. nCity also keeps its value after the screen closes, which is why
// bOpen has to be tested before nCity says anything about a visible screen.
struct ProductionScreen {
    int16_t nCity = -1;
    uint8_t bVector = 0;
    uint8_t bResume = 0;
    uint8_t bOpen = 0;
    uint8_t bPending = 0;
    uint16_t nPendingCity = 0;
};
ProductionScreen gProd;

bool validCity(int16_t city) {
    return city >= 0 && city < g.nCity && city < kMaxCities;
}

const CityRec* shownCity() {
    return validCity(gProd.nCity) ? &g.City[gProd.nCity] : nullptr;
}

// Gives -1 when no valid city is shown or its owner is above kPlayingSides; the drawing and
// filling code takes a negative side as nothing to show.
int16_t ownerSide() {
    const CityRec* c = shownCity();
    return c && c->nOwner <= kPlayingSides ? static_cast<int16_t>(c->nOwner) : int16_t{-1};
}

// The stack reports the control list's id, 25, and not the window number 22 that xOpenDialog
// takes, so the two constants must not be swapped.
bool onTop() {
    return gDialogStack.xGetCurrentId() == kProductionList;
}

// Capped because the result bounds the index into nSlotType, whatever count the city record holds.
int slotCount(const CityRec& c) {
    return c.nSlots < kCityProdSlots ? c.nSlots : kCityProdSlots;
}

// The turns left decide, not nCurSlot: stopping production sets nCurSlot to 0, which is also a
// valid type slot.
bool producing(const CityRec& c) {
    return c.nTurnsLeft > 0;
}

bool newArmyStats(int16_t slot, NewArmyStatsRec* out) {
    return calcNewArmyStats(gProd.nCity, ownerSide(), slot, out);
}

// Zero or fewer turns blank the label, which is how empty slots and idle cities appear; 3 turns
// show as "3t".
void setTurns(int32_t label, int turns) {
    if (turns <= 0) {
        xSetLabelText(label, "");
        return;
    }
    char text[12];
    std::snprintf(text, sizeof text, "%dt", turns);
    xSetLabelText(label, text);
}

// A name that fills its whole field has no terminating zero, so the length is bounded by the field
// size.
std::string fieldText(const char* field, size_t size) {
    return {field, strnlen(field, size)};
}

std::string moveKindText(uint8_t kind) {
    if (kind == MOVE_KIND_FLY) return "Flying";
    if (kind >= MOVE_KIND_FIRST && kind <= MOVE_KIND_BOTH) return moveKindName(kind);
    return "No Movement Bonus";
}

// Writes the texts of the type in production and loads its picture. When there is no such type the
// labels are emptied, so nothing stays behind from the city or type shown before.
void fillProducedType(const CityRec& c) {
    const bool on = producing(c);
    const int16_t side = ownerSide();
    for (const auto& figure : kFigurePicture) xSetPicture(figure[0], on ? figure[1] : 0);
    if (!on || side < 0 || c.nCurSlot < 0 || c.nCurSlot >= kArmyTypeSlots) {
        for (int32_t id : {kTypeName, kMoveKind, kAbility, kTerrainBonus}) xSetLabelText(id, "");
        return;
    }
    // drawFramedType draws whatever picture was loaded last, so the load has to come before the
    // repaint that refresh starts.
    loadTypePicture(side, c.nCurSlot);
    const ArmyTypeRec& t = g.ArmyType[side][c.nCurSlot];
    xSetLabelText(kTypeName, fieldText(t.szName, sizeof t.szName).c_str());
    xSetLabelText(kMoveKind, moveKindText(t.nMoveKind).c_str());
    char ability[kAbilityText] = {};
    formatAbility(t.Ability, false, ability);
    xSetLabelText(kAbility, t.Ability.nCode == 0 ? "No Special Abilities" : ability);
    char bonus[kTerrainBonusText] = {};
    const std::string terrain = fieldText(t.szBonusTerrain, sizeof t.szBonusTerrain);
    formatTerrainBonus(terrain.c_str(), t.nTerrainBonus, bonus, true);
    xSetLabelText(kTerrainBonus, bonus);
}

// Sets the texts and marks the painted controls dirty; the drawing itself waits for refresh. The
// name and the vector check box are written only when first is set, as they do not depend on what
// the city builds.
void fill(bool first) {
    const CityRec* c = shownCity();
    if (!c) return;
    if (first) {
        xSetLabelText(kCityName, fieldText(c->szName, sizeof c->szName).c_str());
        xSetCheck(kVectorMode, gProd.bVector);
    }
    for (int i = 0; i < kCityProdSlots; ++i) {
        NewArmyStatsRec stats{};
        // A slot whose stats cannot be worked out is treated like an empty one here, and its time
        // stays blank.
        const bool has = i < slotCount(*c) && newArmyStats(c->nSlotType[i], &stats);
        setTurns(kFirstSlotTurns + i, has ? stats.nTurns : 0);
        xMarkControlDirty(kFirstSlotCell + i);
    }
    setTurns(kTurnsLeft, c->nTurnsLeft);
    fillProducedType(*c);
    for (int32_t id : {kMiniMap, kInProduction, kFramedPicture}) xMarkControlDirty(id);
    for (int k = 0; k < 4; ++k) xMarkControlDirty(kFirstBadge + k);
}

// Entry 0 of the army table is skipped. An army counts when it is in use, belongs to the side, has
// this city as its destination and has a negative nX, so one standing on the map does not count.
bool armiesOnTheirWay(int16_t city, int16_t side) {
    for (int a = 1; a < g.nArmy && a < kMaxArmies; ++a) {
        const ArmyRec& r = g.Army[a];
        if (armyInUse(r) && static_cast<int16_t>(armySide(r)) == side && r.nToCity == city && r.nX < 0)
            return true;
    }
    return false;
}

// Serves both as the dialog's refresh callback and as the last step after fill. Button states are
// worked out from the city record each time, so Stop and the armies button follow every change.
void refresh() {
    const CityRec* c = shownCity();
    if (!c) return;
    xShowControl(kMapHold);
    xSetControlState(kMapHold, xk_STATE_NORMAL);
    for (int i = 0; i < kCityProdSlots; ++i)
        xSetControlState(kFirstSlotButton + i, i < slotCount(*c) ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    xSetControlState(kStop, producing(*c) ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    xSetControlState(kCityArmies,
                     armiesOnTheirWay(gProd.nCity, ownerSide()) ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    for (int32_t id : {kVectorMode, kClose, kBuy, kVectoring}) xSetControlState(id, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

void update() {
    fill(false);
    refresh();
}

void showCity(int16_t city) {
    gProd.nCity = city;
    fill(true);
    refresh();
}

// The current side's city nearest the mini-map cell under a window point; -1 off the map.
int16_t cityAtPointer(int32_t x, int32_t y) {
    // The pointer comes in window coordinates, so the control's corner is taken off first: x 150
    // on a control starting at 100 is 50 pixels into the map.
    const xcControl* c = gDialogStack.xFindControl(kMapHold);
    int16_t cx = 0, cy = 0;
    if (!c || g.nCurSide < 0 || !miniMapCell(x - c->x1, y - c->y1, kMapW, kMapH, &cx, &cy)) return -1;
    return nearestCity(cx, cy, static_cast<uint16_t>(g.nCurSide), true);
}

// Does one of two things with the pressed city. In vector mode, a press with bit 0 of ev.b or with
// shift sets it as the shown city's target, or clears the target when the shown city itself is
// pressed. Any other press switches the screen to that city.
void pressMiniMap(const xcEvent& ev) {
    const int16_t city = cityAtPointer(ev.c, ev.d);
    if (city < 0) return;
    const bool targetPress = (ev.b & 1) || (ev.b & kModShift);
    if (gProd.bVector && targetPress) {
        // Drags also arrive here, so a press that would leave the recorded target as it is returns
        // without posting a message.
        const int8_t target = g.City[gProd.nCity].nVectorTo;
        if (city == gProd.nCity) {
            if (target < 0) return;
            postCityVector(gProd.nCity, -1);
        } else if (city != target) {
            postCityVector(gProd.nCity, city);
        } else {
            return;
        }
        xMarkControlDirty(kMiniMap);
        gDialogStack.xDrawDirty();
        return;
    }
    if (city != gProd.nCity) showCity(city);
}

// With bit 0 of ev.b set the press opens the unit info at the pointer; otherwise it orders
// production. The button's position is first turned into the army type slot through nSlotType,
// since the message carries type slots and not positions.
void pressSlot(const xcEvent& ev) {
    const CityRec* c = shownCity();
    const int i = ev.a - kFirstSlotButton;
    if (!c || i < 0 || i >= slotCount(*c)) return;
    const int16_t slot = c->nSlotType[i];
    NewArmyStatsRec s{};
    if (!(ev.b & 1))
        postCityProduction(gProd.nCity, slot);
    else if (newArmyStats(slot, &s))
        unitInfoShowSlotType(static_cast<int16_t>(ev.c), static_cast<int16_t>(ev.d), ownerSide(), slot,
                             s.nStrength, s.nMoves, s.nHits, s.nTurns, s.nUpkeep);
}

// The flag is copied and cleared before the dialog closes, so one opening resumes the turn start
// at most once, and startTurn runs only after the screen has left the stack.
void closeScreen() {
    const bool resume = gProd.bResume != 0;
    gProd.bResume = 0;
    gDialogStack.xCloseDialog();
    if (resume) startTurn(kStageProduction);
}

void activated(int32_t id) {
    switch (id) {
    case kClose:
        closeScreen();
        break;
    case kStop:
        // Slot -1 means build nothing; the screen changes when msgCityProduction handles the
        // message.
        postCityProduction(gProd.nCity, -1);
        break;
    case kBuy:
        buyProductionOpen(gProd.nCity);
        break;
    case kVectoring:
        vectoringOpen();
        break;
    case kCityArmies:
        cityArmiesOpen(gProd.nCity);
        break;
    default:
        break;
    }
}

// Held presses on the slots and the mini-map are taken before warWindowStandardEvent sees them;
// the remaining events reach this screen's own cases only if that call does not consume them.
int16_t onEvent(const xcEvent& ev) {
    const bool slot = ev.a >= kFirstSlotButton && ev.a < kFirstSlotButton + kCityProdSlots;
    if (ev.nType == xk_EV_HELDPRESS && slot) {
        pressSlot(ev);
        return 0;
    }
    if ((ev.nType == xk_EV_HELDPRESS || ev.nType == xk_EV_HELDDRAG) && ev.a == kMapHold) {
        pressMiniMap(ev);
        return 0;
    }
    if (warWindowStandardEvent(ev)) return 0;
    if (ev.nType == xk_EV_CHECKED && ev.a == kVectorMode) {
        gProd.bVector = ev.b != 0 ? 1 : 0;
        xMarkControlDirty(kMiniMap);
        gDialogStack.xDrawDirty();
    } else if (ev.nType == xk_EV_ACTIVATED) {
        activated(ev.a);
    }
    return 0;
}

void onNotify(int32_t state) {
    if (state == xk_NOTIFY_LOADING) gProd.bOpen = 1;
    if (state == xk_NOTIFY_CLOSED) gProd.bOpen = 0;
    if (state != xk_NOTIFY_UNCOVERED) {
        warWindowNotify(state);
        return;
    }
    // A change of owner that arrived while another window covered this one is dealt with now.
    // Without one, the screen still closes if its city no longer belongs to the side whose turn it
    // is.
    if (gProd.bPending) {
        productionOnCityChanged(static_cast<int16_t>(gProd.nPendingCity));
    } else if (ownerSide() != g.nCurSide) {
        closeScreen();
        return;
    }
    // productionOnCityChanged may just have closed the screen, so it is filled again only if it is
    // still on top.
    if (onTop()) update();
}

// Paints from back to front: the inner fill, the transparent frame, then the 52-pixel type picture
// centred in the frame, at offsets (142 - 52) / 2 = 45 and (168 - 52) / 2 = 58.
void drawFramedType(int32_t x, int32_t y) {
    const CityRec* c = shownCity();
    xFill(x + kSmallFrame.nPictureX, y + kSmallFrame.nPictureY, kFrameW - 2 * kSmallFrame.nPictureX,
          kFrameH - kSmallFrame.nPictureY - kSmallFrame.nPictureX, kFrameInside);
    if (xcBmap* frame = gBmapList.xFind(kSmallFrameBitmap))
        if (frame->xLoad() == 0) frame->xTransScr(0, 0, kFrameW, kFrameH, x, y);
    if (c && producing(*c)) drawLoadedTypePicture(x + (kFrameW - 52) / 2, y + (kFrameH - 52) / 2);
}

void drawBadge(int k, int32_t x, int32_t y) {
    const CityRec* c = shownCity();
    NewArmyStatsRec s{};
    if (!c || !producing(*c) || !newArmyStats(c->nCurSlot, &s)) return;
    // The order must match the badge ids, as k is the id's distance from kFirstBadge.
    const int32_t values[4] = {s.nStrength, s.nHits, s.nMoves, s.nUpkeep};
    drawNumberBadge(static_cast<int16_t>(x), static_cast<int16_t>(y), values[k], false, false, true);
}

void drawCell(int16_t slot, bool marked, int32_t x, int32_t y) {
    const int16_t side = ownerSide();
    if (side < 0) return;
    // Every side has its own background picture: side 2 uses 34 + 2 = 36, or 43 + 2 = 45 for the
    // marked cell.
    const auto background = static_cast<int16_t>((marked ? kMarkedCellPicture : kCellPicture) + side);
    drawArmyIcon(static_cast<int16_t>(x + 2), static_cast<int16_t>(y + 2), slot, static_cast<uint16_t>(side),
                 background, 0, -1);
}

void onPaint(int32_t id, int32_t x, int32_t y, int32_t) {
    const CityRec* c = shownCity();
    if (!c) return;
    if (id == kMiniMap) {
        drawDialogMiniMap(x, y, kMapW, kMapH, gProd.bVector ? kMiniMapVectoring : kMiniMapCities,
                          gProd.nCity);
    } else if (id == kInProduction) {
        drawCell(producing(*c) ? int16_t{c->nCurSlot} : int16_t{-1}, producing(*c), x, y);
    } else if (id == kFramedPicture) {
        drawFramedType(x, y);
    } else if (id >= kFirstSlotCell && id < kFirstSlotCell + kCityProdSlots) {
        const int i = id - kFirstSlotCell;
        const bool has = i < slotCount(*c);
        const int16_t slot = has ? static_cast<int16_t>(c->nSlotType[i]) : int16_t{-1};
        // The producing test matters: an idle city has nCurSlot 0 and would otherwise have its
        // cell for type slot 0 marked.
        drawCell(slot, has && producing(*c) && slot == c->nCurSlot, x, y);
    } else if (id >= kFirstBadge && id < kFirstBadge + 4) {
        drawBadge(id - kFirstBadge, x, y);
    }
}

} // namespace

bool productionOpen(int16_t x, int16_t y, int16_t bResume) {
    const int16_t side = g.nCurSide;
    if (side < 0 || side >= kPlayingSides) return false;
    // One negative coordinate is enough to use the middle of the view: a view starting at column
    // 10 and 20 wide gives column 20.
    if (x < 0 || y < 0) {
        int16_t vx = 0, vy = 0, vw = 0, vh = 0;
        gMapView.getVisibleArea(&vx, &vy, &vw, &vh);
        x = static_cast<int16_t>(vx + vw / 2);
        y = static_cast<int16_t>(vy + vh / 2);
    }
    const int16_t city = nearestCity(x, y, static_cast<uint16_t>(side), true);
    if (city < 0) return false;
    // A change noted for an earlier screen must not act on this one when it is next uncovered.
    gProd.bPending = 0;
    if (!warWindowCanOpen()) {
        productionShowTips();
        return false;
    }
    gProd.nCity = city;
    gProd.bResume = bResume ? 1 : 0;
    if (gDialogStack.xOpenDialog(kProductionDialog, onEvent, refresh, warWindowHover, onNotify, onPaint, -1,
                                 -1, -1, true) != 0) {
        // The caller goes on by itself after false, so no resume may stay pending.
        gProd.bResume = 0;
        return false;
    }
    fill(true);
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
    productionShowTips();
    return true;
}

// Each tip's bit is set before its window opens, so a repeated call does not show it twice. One
// call can open both tips when the side already holds two cities.
void productionShowTips() {
    if (!g.bTutorial) return;
    if (!(g.byTipShown[0] & 0x02)) {
        g.byTipShown[0] |= 0x02;
        tipWindowOpen("Production", "T_PROD0.TXT", 1, nullptr);
    }
    countCitiesPerSide();
    const int16_t side = g.nCurSide;
    if (side >= 0 && side < kPlayingSides && gSideCities[side] >= 2 && !(g.byTipShown[1] & 0x01)) {
        g.byTipShown[1] |= 0x01;
        tipWindowOpen("Production", "T_PROD1.TXT", 1, nullptr);
    }
}

// Of the negative slots only -1 is accepted, so msgCityProduction folds the others into -1 before
// asking.
bool cityBuildsSlot(int16_t city, int16_t slot) {
    if (city < 0 || city >= kMaxCities) return false;
    if (slot == -1) return true;
    const CityRec& c = g.City[city];
    for (int i = 0; i < c.nSlots && i < kCityProdSlots; ++i)
        if (c.nSlotType[i] == slot) return true;
    return false;
}

void msgCityProduction(int16_t city, int16_t slot) {
    if (slot < 0) slot = -1;
    if (!cityBuildsSlot(city, slot)) {
        xDebugLog(1, "production: city %d cannot build type slot %d", int{city}, int{slot});
        return;
    }
    CityRec& c = g.City[city];
    NewArmyStatsRec stats{};
    // Stopping and failing to work out the stats end the same way, with no production. Otherwise
    // the full time is set, so choosing the slot already in production starts it over: with 1 turn
    // left of 3, it goes back to 3.
    if (slot < 0 || !calcNewArmyStats(city, static_cast<int16_t>(c.nOwner), slot, &stats)) {
        c.nCurSlot = 0;
        c.nTurnsLeft = 0;
    } else {
        c.nCurSlot = static_cast<int8_t>(slot);
        c.nTurnsLeft = stats.nTurns;
    }
    // A covered screen is left alone here, because onNotify fills it again once it is uncovered.
    if (gProd.bOpen && gProd.nCity == city && onTop()) update();
}

// The change is noted first and the note is dropped only when the screen is on top and can act on
// it; otherwise onNotify calls this again later. Only the latest city is remembered.
void productionOnCityChanged(int16_t city) {
    gProd.bPending = 1;
    gProd.nPendingCity = static_cast<uint16_t>(city);
    if (!onTop()) return;
    if (gProd.nCity == city) {
        gProd.bPending = 0;
        closeScreen();
        postMapMessage(gTextTable.xGetString(kLostText, 0), kLostTenths);
        postMapMessage(gTextTable.xGetString(kLostText, 1), kLostTenths);
    } else {
        gProd.bPending = 0;
        xMarkControlDirty(kMiniMap);
        gDialogStack.xDrawDirty();
    }
}
