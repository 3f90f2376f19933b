#pragma once
// The hero offer window (16): the player may rename the hero and choose its gender, then accept or
// decline (a free start hero cannot be declined). It works on its own copy of the offer.

#include <cstdint>

struct HeroOfferRec;

inline constexpr uint32_t kHeroOfferDialog = 16;
inline constexpr uint32_t kHeroOfferList = 216;

// False when no window can open here; the offer then lapses.
bool heroOfferWindowOpen(const HeroOfferRec& offer);
