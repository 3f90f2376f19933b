/*
 * Decides, shows and settles gold trades of pool items for a side's hero. decideItemOffer rolls
 * for an offer and fills a record with item, price and buyer; itemOfferOpen turns that record into
 * a buy message for a computer side or a window for a person. The message handlers check a
 * purchase or sale afresh against the game state before changing it. Item state ties both ends
 * together: buying takes an item from unplaced to carried, and selling puts it back among those a
 * later offer can draw.
 */
#include "rules/item_offers.h"

#include <algorithm>

#include "dialogs/item_sale.h"
#include "engine/debug_log.h"
#include "engine/dice.h"
#include "rules/earned_messages.h"
#include "rules/item_offer_window.h"
#include "rules/message_senders.h"
#include "rules/start_of_turn.h"
#include "rules/turn_sides.h"
#include "rules/war_armies.h"
#include "world/economy.h"
#include "world/game_state.h"
#include "world/state_queries.h"
#include "world/turn_sequencer.h"

namespace {

constexpr int16_t kChanceAlone = 8;     // of 1d100
constexpr int16_t kChancePerPlayer = 6; // of 1d100, times the players
constexpr int kMarkUp = 33;             // a person pays up to this many percent over the value

bool validItem(int16_t item) {
    return item >= 0 && item < std::min<int>(g.nItem, kMaxItems);
}

bool onMapHeroOf(const ArmyRec& a, int16_t side) {
    return armyInUse(a) && isHeroArmy(a) && sideOfArmy(a) == side && a.nX >= 0 && a.nY >= 0;
}

// Callers use the result directly as an array index and return early on an empty list, so count is
// at least 1 here.
int16_t pickOne(int count) {
    return xRollDice(1, int16_t(std::min(count, 32767)), 65535);
}

// A person pays the value and 1 to 33 per cent more, the computer two thirds of it.
bool offerPriceFits(int16_t side, int16_t item, uint16_t price) {
    // For a value of 200 a person's price must lie from 202 to 266 and the computer's must be
    // exactly 133. The bounds use the same whole-number rounding as decideItemOffer, so the two
    // have to change together.
    const uint32_t value = g.Item[item].nValue;
    if (!isPersonSide(side)) return price == value * 2 / 3;
    return price >= value + value / 100 && price <= highestItemPrice(item) && price <= 32767;
}

} // namespace

uint16_t highestItemPrice(int16_t item) {
    if (!validItem(item)) return 0;
    const uint32_t value = g.Item[item].nValue;
    return uint16_t(std::min<uint32_t>(value + value * kMarkUp / 100, 65535));
}

uint16_t itemSalePrice(int16_t item) {
    return validItem(item) ? uint16_t(g.Item[item].nValue / 2) : 0;
}

bool decideItemOffer(ItemOfferRec* offer) {
    const int16_t side = g.nCurSide;
    if (!offer || side < 0 || side >= kPlayingSides) return false;
    const int players = gNet.nPlayers;
    if (isNetworkGame()) {
        // Three players give 18 in 100. The next test lets one player slot through per turn: with
        // three players on turn 4 that is slot 2, as 2 + 4 divides by 3.
        if (xRollDice(1, 100, 0) > kChancePerPlayer * players) return false;
        if ((gNet.nLocalPlayer + gTurnSequencer.turnNumber()) % players != 0) return false;
    } else if (xRollDice(1, 100, 0) > kChanceAlone) {
        return false;
    }
    int16_t pool[kMaxItems];
    int count = 0;
    for (int16_t i = 0; i < std::min<int>(g.nItem, kMaxItems); ++i)
        if (itemState(g.Item[i]) == ITEM_UNPLACED) pool[count++] = i;
    if (count == 0) return false;
    // Gold is checked after the pick, so an item the side cannot afford ends the offer instead of
    // leading to another draw.
    const int16_t item = pool[pickOne(count)];
    const uint32_t value = g.Item[item].nValue;
    const uint32_t price =
        isPersonSide(side) ? value + value * uint32_t(xRollDice(1, kMarkUp, 0)) / 100 : value * 2 / 3;
    if (g.Side[side].nGold < int32_t(price) || price > 32767) return false;
    int16_t heroes[kMaxHeroes];
    int found = 0;
    for (int16_t i = 1; i < std::min<int>(g.nArmy, kMaxArmies) && found < kMaxHeroes; ++i)
        if (onMapHeroOf(g.Army[i], side)) heroes[found++] = i;
    if (found == 0) return false;
    *offer = {uint16_t(item), uint16_t(price), uint16_t(heroes[pickOne(found)])};
    return true;
}

void itemOfferOpen(const ItemOfferRec* offer) {
    if (!offer) {
        startTurn(kStageItemOffer);
        return;
    }
    const int16_t army = int16_t(offer->nArmy);
    if (!isPersonSide(sideOfArmy(g.Army[army % kMaxArmies]))) {
        postBuyItem(army, int16_t(offer->nItem), int16_t(offer->nPrice));
        return;
    }
    if (itemOfferWindowOpen(*offer)) return;
    startTurn(kStageItemOffer);
}

void msgBuyItem(int16_t army, int16_t item, uint16_t price) {
    const char* why = nullptr;
    int16_t side = -1;
    // Index checks come first because the later tests read g.Army and g.Item. takeItemOffer is
    // called last, once everything else has passed, so a message refused for another reason does
    // not reach it.
    if (!isArmyIndex(army) || !armyInUse(g.Army[army]) || !isHeroArmy(g.Army[army]) || !validItem(item))
        why = "no hero or no item";
    else if ((side = sideOfArmy(g.Army[army])) >= kPlayingSides)
        why = "a hero of no playing side";
    else if (itemState(g.Item[item]) != ITEM_UNPLACED)
        why = "the item is not for sale";
    else if (!offerPriceFits(side, item, price))
        why = "a price no offer to the side asks";
    else if (g.Side[side].nGold < int32_t(price))
        why = "the side cannot pay";
    else if (!takeItemOffer(side))
        why = "no offer this turn";
    if (why) {
        xDebugLog(0, "item %d bought by army %d for %u refused: %s\n", item, army, price, why);
        return;
    }
    msgAddGold(side, int16_t(-int(price)));
    ItemRec& it = g.Item[item];
    itemState.set(it, ITEM_CARRIED);
    // The holder is a hero index, not an army index; msgSellItem goes back through armyOfHero to
    // find the side.
    it.nHolder = int16_t(armyHeroIndex(g.Army[army]));
}

void msgSellItem(uint16_t side, int16_t item, uint16_t price) {
    const char* why = nullptr;
    // nHolder is range-checked before armyOfHero gets it. The price must equal the rounded-down
    // half: a value of 75 sells for exactly 37.
    if (side >= unsigned(kPlayingSides) || !validItem(item))
        why = "no side or no item";
    else if (itemState(g.Item[item]) != ITEM_CARRIED || g.Item[item].nHolder < 0 ||
             g.Item[item].nHolder >= kMaxHeroes)
        why = "the item is not carried";
    else if (const int16_t army = armyOfHero(g.Item[item].nHolder);
             army < 0 || sideOfArmy(g.Army[army]) != int16_t(side))
        why = "the item is not the side's";
    else if (price != itemSalePrice(item))
        why = "a price that is not half the value";
    if (why) {
        xDebugLog(0, "item %d sold by side %u for %u refused: %s\n", item, side, price, why);
        return;
    }
    itemState.set(g.Item[item], ITEM_UNPLACED);
    msgAddGold(int16_t(side), int16_t(price));
    itemSaleItemsChanged(int16_t(side));
}
