#pragma once
// The help title and text of an ability, shown when a player asks about one.

#include <cstddef>

struct BonusRec;

inline constexpr size_t kAbilityHelpTitle = 64;
inline constexpr size_t kAbilityHelpText = 400;

// Code 0 empties both; a spell (code 20) tells its name, description and cost with the current
// side's mana; codes without help leave both as they are.
void describeAbility(const BonusRec& bonus, char* title, size_t titleSize, char* text, size_t textSize);
