#pragma once
// The words of an ability entry: a short form for lists and badges, a long one for dialogs.

#include <cstddef>
#include <cstdint>

struct BonusRec;

inline constexpr size_t kAbilityText = 64;

// Writes the text of `bonus` into `out` (empty for code 0 or a code past the table). A spell
// (code 20) shows the name its spell file gives, or the file's own name when that does not read.
void formatAbility(const BonusRec& bonus, bool longForm, char* out, size_t size = kAbilityText);
