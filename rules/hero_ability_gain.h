#pragma once
// Whether a hero may gain an ability, and the gaining of it: each code has its own cap, and the
// army's packed fields stop at their maximum.

#include <cstdint>

struct BonusRec;

// True when the hero army may gain `bonus` for `cost` of its unspent ability points.
bool canGainAbility(int16_t army, const BonusRec& bonus, int16_t cost);
// The hero army gains the ability (level-up choice, Sage, reward); an army that is no hero in use
// gains nothing.
void applyAbilityToHero(int16_t army, const BonusRec& bonus);
