#pragma once
// Buying a standard army type into one of a city's production slots. Each point of the side's
// best Engineer bonus takes 10 per cent off the type's cost.

#include <cstdint>

extern int16_t gBuyCity;
extern int16_t gBuyType;     // standard type 0-7, -1 none
extern int16_t gBuySlot;     // production slot 0-3 to fill, -1 none
extern int16_t gBuyDiscount; // Engineer points

void buyProductionOpen(int16_t city);
// cost - cost x discount / 10, the discount kept within 0-10: never below 0.
int32_t buyPrice(int32_t cost, int16_t discount);

// What the window offers: a type the owner has, whose full cost the owner can pay and that the
// city does not build yet; the slot buttons only for a city with all four slots; Buy once both
// are chosen.
bool buyTypeEnabled(int16_t type);
bool buySlotsEnabled();
bool buyEnabled();
void buyProductionChooseType(int16_t type);
void buyProductionChooseSlot(int16_t slot);
// Buy: posts the purchase for the city's owner.
void buyProductionConfirm();

// Handler of MSG_BUY_PRODUCTION. Only while the side owns the city, for one of its standard types
// and a slot 0-3, and only when it can pay; the discount is never more than the side's own best
// Engineer bonus.
void msgBuyProduction(int16_t city, int16_t side, int16_t type, int16_t slot, int16_t discount);
