#pragma once
// The mercenary offer window of a person side: Accept hires the band through the host's own
// offer, Decline sends it away; either resumes the turn start.

#include "rules/mercenaries.h"

inline constexpr int32_t kMercenaryDialog = 30;

// False when the window cannot open: the caller goes on without it.
bool mercenaryWindowOpen(const MercenaryOfferRec& offer);
