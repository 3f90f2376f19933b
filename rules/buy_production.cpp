/*
 * Keeps the pending purchase of a production type in four globals and applies it once it is
 * confirmed. buyProductionOpen sets the city, the choice and the discount before it opens the
 * window; the choose functions then change the choice, and buyProductionConfirm posts it as a
 * message. msgBuyProduction does the actual change and checks everything again from its own
 * arguments, because the state may have moved on since the posting.
 */
#include "rules/buy_production.h"

#include <algorithm>
#include <cstring>

#include "dialogs/build_city.h"
#include "dialogs/production_screen.h"
#include "mapscreen/move_undo.h"
#include "rules/buy_production_window.h"
#include "rules/message_senders.h"
#include "world/city_production.h"
#include "world/economy.h"
#include "world/game_state.h"

int16_t gBuyCity = -1;
int16_t gBuyType = -1;
int16_t gBuySlot = -1;
int16_t gBuyDiscount = 0;

namespace {

constexpr int16_t kMaxDiscount = 10;

bool validCity(int16_t city) {
    return city >= 0 && city < g.nCity && city < kMaxCities;
}

bool standardTypeOf(int16_t side, int16_t type) {
    return side >= 0 && side < kPlayingSides && type >= 0 && type < kFirstAllySlot &&
           type < g.nStdTypes[side];
}

bool cityBuilds(const CityRec& c, int16_t type) {
    for (int k = 0; k < c.nSlots && k < kCityProdSlots; ++k)
        if (c.nSlotType[k] == type) return true;
    return false;
}

// With fewer than four slots in use the next free one is preselected: two used slots give slot 2.
// A full city gives -1, so the player has to pick the slot to replace.
void resetChoice(int16_t city) {
    gBuyType = -1;
    gBuySlot = validCity(city) && g.City[city].nSlots < kCityProdSlots ? g.City[city].nSlots : -1;
}

} // namespace

void buyProductionOpen(int16_t city) {
    discardMoveUndo();
    gBuyCity = city;
    resetChoice(city);
    gBuyDiscount = bestEngineerBonus(g.nCurSide);
    buyProductionWindowOpen();
}

int32_t buyPrice(int32_t cost, int16_t discount) {
    const int32_t d = std::clamp<int32_t>(discount, 0, kMaxDiscount);
    // The division truncates the reduction: cost 15 with discount 3 takes off 45 / 10 = 4 and
    // leaves 11.
    return std::max<int32_t>(0, cost - cost * d / 10);
}

bool buyTypeEnabled(int16_t type) {
    if (!validCity(gBuyCity)) return false;
    const CityRec& c = g.City[gBuyCity];
    if (!standardTypeOf(c.nOwner, type)) return false;
    return g.ArmyType[c.nOwner][type].nCost <= g.Side[c.nOwner].nGold && !cityBuilds(c, type);
}

bool buySlotsEnabled() {
    // A free slot preselected by resetChoice equals nSlots, which keeps the buttons off; in a full
    // city 4 exceeds both -1 and a chosen 0-3.
    return validCity(gBuyCity) && g.City[gBuyCity].nSlots > gBuySlot;
}

bool buyEnabled() {
    return gBuySlot >= 0 && gBuyType >= 0;
}

void buyProductionChooseType(int16_t type) {
    if (type >= 0 && type < kFirstAllySlot) gBuyType = type;
}

void buyProductionChooseSlot(int16_t slot) {
    if (slot >= 0 && slot < kCityProdSlots) gBuySlot = slot;
}

void buyProductionConfirm() {
    if (!buyEnabled() || !validCity(gBuyCity)) return;
    postBuyProduction(gBuyCity, g.City[gBuyCity].nOwner, gBuyType, gBuySlot, gBuyDiscount);
}

void msgBuyProduction(int16_t city, int16_t side, int16_t type, int16_t slot, int16_t discount) {
    if (!validCity(city) || g.City[city].nOwner != side || !standardTypeOf(side, type)) return;
    if (slot < 0 || slot >= kCityProdSlots) return;
    const ArmyTypeRec& t = g.ArmyType[side][type];
    const int32_t price = buyPrice(t.nCost, std::min(discount, bestEngineerBonus(side)));
    if (price > g.Side[side].nGold) return;
    // One byte longer than the field and zeroed, so the name is terminated even when it fills
    // szFile.
    char name[sizeof t.szFile + 1] = {};
    std::memcpy(name, t.szFile, sizeof t.szFile);
    if (!name[0]) return;
    addCityProductionType(city, side, name, slot);
    msgCityProduction(city, type);
    msgAddGold(side, static_cast<int16_t>(-price));
    // The choice is cleared before the window is told, since its update reads gBuyType and
    // gBuySlot.
    if (city == gBuyCity) resetChoice(city);
    buyProductionWindowBought(city);
}
