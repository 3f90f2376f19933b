#pragma once
// The computer player's choice of a Sage's gift, and what it does after a map region was shown.

#include <cstdint>

struct SageVisit;

// Sets the visit's kind and row.
void aiChooseSageGift(SageVisit& visit);
void aiExposeHiddenCities(int16_t side);
