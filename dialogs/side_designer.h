#pragma once
// The side designer (window 81): a side profile's army types, allies, specials, ship, hero classes,
// armies per cell, gold, mana and privileges, each at its points; OK writes the profile back while
// the design keeps to the limit.

#include <cstdint>

inline constexpr int32_t kSideDesignerWindow = 81;

// Opens the designer on a profile file ("PGS\NAME.PGS"); nothing opens when it or a type list does
// not load.
void sideDesignerOpen(const char* profileFile);
