#pragma once
// The item sale (window 71): the items one of the current side's heroes carries, each sold for
// half its value.

#include <cstdint>

inline constexpr int32_t kItemSaleWindow = 71;
inline constexpr int32_t kItemSaleList = 76;

// Declared with the hero menu's windows: void itemSaleOpen();
// A sale of the side went through: the window shows what is left.
void itemSaleItemsChanged(int16_t side);
// A battle was fought on the cell.
void itemSaleOnTileChanged(int16_t x, int16_t y);
