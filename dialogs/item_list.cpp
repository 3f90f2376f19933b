// The item list (window 105): every item of the scenario, wherever it is, with its value and
// effects.
#include <algorithm>
#include <string>

#include "dialogs/info_popups.h"
#include "dialogs/info_windows.h"
#include "dialogs/item_rows.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/font.h"
#include "engine/text_table.h"
#include "rules/war_window_kit.h"
#include "world/economy.h"
#include "world/file_record_io.h"
#include "world/game_state.h"

namespace {

// The control ids; a row of kItems is the item's own index in g.Item, so no lookup table is
// needed.
enum : int32_t { kClose = 2, kCount = 3, kItems = 4 };
constexpr int32_t kItemListWindow = 105;
constexpr int32_t kValueX = 152, kFirstEffectX = 212, kSecondEffectX = 332;
constexpr int16_t kNameColour = 15, kValueColour = 13, kEffectColour = 86;

// Clamped so that a bad count in the game state can neither go negative nor reach past the item
// table; filling, clicks and painting all use this bound.
int itemCount() {
    return std::clamp<int>(g.nItem, 0, kMaxItems);
}

// Text variant 0 is used for exactly one item and variant 1 for any other count, zero included.
void itemListFill() {
    const int n = itemCount();
    setOwnerListRows(kItems, n);
    xSetLabelTextF(kCount, gTextTable.xGetString(222, n == 1 ? 0 : 1), {n});
}

void itemListOnRefresh() {
    xSetControlState(kClose, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

// The shared window handling goes first and may consume the event. The row of a right click is
// checked against the present count before it is passed on as an item number.
int16_t itemListOnEvent(const xcEvent& ev) {
    if (warWindowStandardEvent(ev)) return 0;
    if (ev.nType == xk_EV_LISTRCLICK && ev.a == kItems && ev.b >= 0 && ev.b < itemCount())
        itemInfoOpen(int16_t(ev.b), int16_t(ev.c), int16_t(ev.d));
    if (ev.nType == xk_EV_ACTIVATED && ev.a == kClose) gDialogStack.xCloseDialog();
    return 0;
}

// Styles font 1 but does not select it, so it relies on the font that drawItemRow selected before
// it.
void text(int32_t x, int32_t y, const std::string& s, int16_t colour) {
    gFontManager.xSetStyle(1, colour, 0, 0, xk_STYLE_PLAIN);
    gFontManager.xDrawLeft(x, y, s.c_str());
}

// The row is checked again because the count is read anew at each paint. drawItemRow must come
// first, as it selects the font for the three columns; y + 10 puts them level with the name it
// draws. A missing effect comes back as an empty string.
void itemListOnPaint(int32_t id, int32_t x, int32_t y, int32_t row) {
    if (id != kItems || row < 0 || row >= itemCount()) return;
    const int16_t item = int16_t(row);
    drawItemRow(item, x, y, FieldText(g.Item[item].szName).c_str(), kNameColour);
    text(x + kValueX, y + 10, formatMoney(g.Item[item].nValue), kValueColour);
    text(x + kFirstEffectX, y + 10, itemEffectText(item, 0), kEffectColour);
    text(x + kSecondEffectX, y + 10, itemEffectText(item, 1), kEffectColour);
}

} // namespace

// A non-zero result from xOpenDialog means that no window opened, so nothing is filled. The fill
// has to follow a successful opening because setOwnerListRows looks its control up in the dialog
// stack.
void itemListOpen() {
    if (!warWindowCanOpen()) return;
    if (gDialogStack.xOpenDialog(kItemListWindow, itemListOnEvent, itemListOnRefresh, warWindowHover,
                                 warWindowNotify, itemListOnPaint, -1, -1, -1, false) != 0)
        return;
    itemListFill();
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}
