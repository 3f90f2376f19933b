#pragma once
// Mercenaries offered at a turn start: a band of one of the side's special army types, free or for
// a price, standing in one of its cities. They carry no upkeep.

#include <cstddef>
#include <cstdint>

#include "world/mercenary_offer_record.h"

// Price of one mercenary by its type's strength 0-9.
inline constexpr uint16_t kMercenaryPrice[10] = {1, 10, 15, 20, 50, 100, 150, 200, 250, 500};

// Whether the current side gets an offer this turn; fills `offer`. Rolls the shared dice only once
// the option, the turn, the side's hiring and its special types allow an offer.
bool checkMercenaryOffer(MercenaryOfferRec* offer);
// The same for a given side (the host draws a guest's offer as its turn starts there).
bool checkSideMercenaryOffer(int16_t side, MercenaryOfferRec* offer);
// A computer side accepts at once; a person gets the offer window, which resumes the turn start
// at stage 45.
void mercenaryOfferOpen(const MercenaryOfferRec& offer);
// Hires the band: the armies asked of the host, the price paid when they come.
void acceptMercenaryOffer(const MercenaryOfferRec& offer);
// The host's armies of a band came (every machine): the machine that accepted that band pays.
void mercenaryArmiesArrived(int16_t city, int16_t slot, int16_t count);
