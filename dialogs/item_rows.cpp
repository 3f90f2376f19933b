/*
 * Supplies drawing, list and mini-map helpers to the item and hero windows. The item helpers check
 * the index first, so a bad one draws no icon or yields an empty text. The mini-map helpers turn a
 * press into a map cell and then into an index in the caller's parallel coordinate arrays, with -1
 * for no match.
 */
#include "dialogs/item_rows.h"

#include <algorithm>
#include <cstdlib>

#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/font.h"
#include "engine/list_control.h"
#include "engine/text_table.h"
#include "mapscreen/map_messages.h"
#include "mapscreen/map_sheets.h"
#include "rules/ability_texts.h"
#include "rules/war_window_kit.h"
#include "world/game_state.h"

namespace {
constexpr int32_t kRowFont = 1;
constexpr int32_t kTextX = 40;

// Both upper bounds are needed: the scenario may use fewer items than the table holds, and the
// count itself may exceed the table.
bool validItem(int16_t item) {
    return item >= 0 && item < g.nItem && item < kMaxItems;
}
} // namespace

void drawItemIcon(int16_t item, int32_t x, int32_t y) {
    if (!validItem(item)) return;
    const int icon = int(itemIcon(g.Item[item]));
    xTransScrId(mapsheet::kItemSheet, (icon % mapsheet::kItemColumns) * mapsheet::kItemSize,
                (icon / mapsheet::kItemColumns) * mapsheet::kItemSize, mapsheet::kItemSize,
                mapsheet::kItemSize, x, y);
}

// An invalid item loses its icon but its text is still drawn. The font is left selected, and
// callers use that for further columns.
void drawItemRow(int16_t item, int32_t x, int32_t y, const char* text, int16_t colour) {
    drawItemIcon(item, x, y + 1);
    gFontManager.xSelect(kRowFont);
    gFontManager.xSetStyle(kRowFont, colour, 0, 0, xk_STYLE_PLAIN);
    gFontManager.xDrawLeft(x + kTextX, y + 10, text);
}

// Does nothing when the id is missing or is not an owner-drawn list. The selection is dropped, so
// a caller that wants to keep one must set it again afterwards.
void setOwnerListRows(int32_t id, int32_t rows) {
    auto* list = dynamic_cast<xcOwnerList*>(gDialogStack.xFindControl(id));
    if (!list) return;
    list->xClear();
    list->xAddItems(rows);
    list->xSelect(-1);
}

std::string itemEffectText(int16_t item, int effect) {
    if (!validItem(item) || effect < 0 || effect > 1 || g.Item[item].Bonus[effect].nCode == BONUS_NONE)
        return "";
    char text[kAbilityText];
    formatAbility(g.Item[item].Bonus[effect], false, text, sizeof text);
    return text;
}

// Closes whatever dialog is on top, so the caller must first make sure that it is its own.
void closeForHeroMovedOn() {
    gDialogStack.xCloseDialog();
    postMapMessage(gTextTable.xGetString(15, 0), 40);
    postMapMessage(gTextTable.xGetString(15, 1), 50);
}

// From (10, 10), the cell (13, 10) is 3 away and (12, 12) is 2 away, so the second wins. The
// strict comparison keeps the earlier cell on a tie.
int nearestListedCell(const int16_t* xs, const int16_t* ys, int count, int16_t x, int16_t y) {
    int best = -1, bestDistance = 0;
    for (int i = 0; i < count; ++i) {
        const int d = std::max(std::abs(xs[i] - x), std::abs(ys[i] - y));
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

int listedCellAtPress(int32_t holdId, int32_t x, int32_t y, int32_t w, int32_t h, const int16_t* xs,
                      const int16_t* ys, int count) {
    const xcControl* c = gDialogStack.xFindControl(holdId);
    int16_t cx = 0, cy = 0;
    // The press arrives in window coordinates, so the control's corner is subtracted before the
    // conversion to a cell.
    if (!c || !miniMapCell(x - c->x1, y - c->y1, w, h, &cx, &cy)) return -1;
    return nearestListedCell(xs, ys, count, cx, cy);
}
