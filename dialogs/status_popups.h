#pragma once
// The status bar's gold popup (window 97) and mana popup (window 98) of the current side.

#include <cstdint>

void goldPopupOpen(int32_t x, int32_t y);
void manaPopupOpen(int32_t x, int32_t y);
