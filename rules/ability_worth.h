#pragma once
// What the computer player thinks an ability it could gain is worth.

#include <cstdint>

struct BonusRec;

// The worth of the hero army gaining `bonus` for `cost` points: a base worth by code, times a roll
// of 81-120 in hundredths, divided by the cost. A cost below 1 is worth 1000, with no roll.
int16_t rateAbilityForAi(int16_t army, const BonusRec& bonus, int16_t cost);
// The last step: (roll x worth / 100) kept to 32 bits, then to 16 bits, divided by the cost.
int16_t scaleAbilityWorth(int32_t worth, int32_t roll, int16_t cost);
