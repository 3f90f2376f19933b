#pragma once
// Whether a hero may gain an ability and the gaining of it.

#include <cstdint>

struct BonusRec;

bool canGainAbility(int16_t army, const BonusRec& bonus, int16_t cost);
void applyAbilityToHero(int16_t army, const BonusRec& bonus);
