#pragma once
// Items from the pool (state 0: never placed, or lost) offered to a side's hero at the start of a
// turn, bought and sold for gold. Buying and selling act on every machine, and each machine checks
// the message against its own game: a pool item at a price the offer could have asked and the
// side can pay; an item of the side's own hero sold for half its value.

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct ItemOfferRec {
    uint16_t nItem;
    uint16_t nPrice;
    uint16_t nArmy; // the buyer, a hero army
};
#pragma pack(pop)
static_assert(sizeof(ItemOfferRec) == 6);
static_assert(offsetof(ItemOfferRec, nArmy) == 4);

// Whether an item is offered to the current side; fills `offer`. Changes nothing in g.
bool decideItemOffer(ItemOfferRec* offer);
// A computer side buys at once; a person's side gets the offer window, which resumes the turn
// start (at once when no window opens: the offer lapses).
void itemOfferOpen(const ItemOfferRec* offer);

// The highest price an offer may ask for the item: a person's value plus 33 percent.
uint16_t highestItemPrice(int16_t item);
// What a sale of the item pays: half its value.
uint16_t itemSalePrice(int16_t item);

void msgBuyItem(int16_t army, int16_t item, uint16_t price);
void msgSellItem(uint16_t side, int16_t item, uint16_t price);
