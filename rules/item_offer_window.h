#pragma once
// The item offer (window 72): the merchant's item, its price, the buyer on the mini-map; Buy or
// Decline resumes the start of the turn.

#include <cstdint>

struct ItemOfferRec;

inline constexpr int32_t kItemOfferWindow = 72;
inline constexpr int32_t kItemOfferList = 75;

// False when no window opens here (the offer then lapses).
bool itemOfferWindowOpen(const ItemOfferRec& offer);
