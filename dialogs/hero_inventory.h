#pragma once
// The hero inventory (window 19): one hero of the current side at a time, with his stack, the
// items he carries and those lying on his cell; activating an item drops or takes it.

#include <cstdint>

inline constexpr int32_t kHeroInventoryWindow = 19;
inline constexpr int32_t kHeroInventoryList = 22;

void heroInventoryOpen();
// The army's items changed: the window shows them again when it shows that army.
void heroInventoryItemsChanged(int16_t army);
// A battle was fought on the cell.
void heroInventoryOnTileChanged(int16_t x, int16_t y);
