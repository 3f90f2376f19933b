#pragma once
// What the item windows share: an item's icon from the item sheet, a list row of icon and text,
// the rows of an owner-drawn list, and the text of an item's first or second effect.

#include <cstdint>
#include <string>

// The 32 x 32 icon of the item at a window point; nothing for no item.
void drawItemIcon(int16_t item, int32_t x, int32_t y);
// An owner-drawn list row: the icon, then the text at `textX` in the colour.
void drawItemRow(int16_t item, int32_t x, int32_t y, const char* text, int16_t colour);
// The row colours of the item lists.
inline constexpr int16_t kItemRowSelected = 15, kItemRowPlain = 139;
// An owner-drawn list emptied and given `rows` rows, none selected.
void setOwnerListRows(int32_t id, int32_t rows);
// The short text of the item's effect 0 or 1; "" without one.
std::string itemEffectText(int16_t item, int effect);
// The top window closes because its hero moved on, told in two lines on the map.
void closeForHeroMovedOn();
// The hero of `count` listed cells nearest to (x, y) by the larger coordinate distance, the first
// on ties; -1 for none.
int nearestListedCell(const int16_t* xs, const int16_t* ys, int count, int16_t x, int16_t y);
// The same for a press (window point x, y) on the hold area over a w x h dialog mini-map.
int listedCellAtPress(int32_t holdId, int32_t x, int32_t y, int32_t w, int32_t h, const int16_t* xs,
                      const int16_t* ys, int count);
