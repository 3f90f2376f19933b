// The item popup (window 73): the item's name, icon, effects and description.
#include "dialogs/dialog_conventions.h"
#include "dialogs/info_popups.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "mapscreen/turn_timer.h"
#include "rules/ability_texts.h"
#include "world/file_record_io.h"
#include "world/game_state.h"

namespace {

// Mixes control ids with sheet geometry: kFirstEffect and kSecondEffect serve an item with two
// effects, kOnlyEffect an item with one, while kIconSheet, kIconSize and kIconsPerRow describe the
// picture sheet.
enum : int32_t {
    kItemWindow = 73,
    kName = 1,
    kIcon = 2,
    kFirstEffect = 3,
    kSecondEffect = 4,
    kDescription = 5,
    kOnlyEffect = 6,
    kIconSheet = 83,
    kIconSize = 32,
    kIconsPerRow = 8,
};

// Set by itemInfoOpen before the window opens, because paint and fill take the item from here and
// not from an argument.
int16_t gItem = 0;

void effectLine(int32_t id, const BonusRec& bonus) {
    char text[kAbilityText];
    formatAbility(bonus, true, text, sizeof text); // mode 1: the long form
    xSetLabelText(id, text);
}

// Chooses the layout by the second effect: a code below 1 there means one line in kOnlyEffect,
// otherwise both effects get their own label. The unused labels are not written.
void fill() {
    const ItemRec& item = g.Item[gItem];
    xSetLabelText(kName, FieldText(item.szName).c_str());
    if (item.Bonus[1].nCode < 1) {
        effectLine(kOnlyEffect, item.Bonus[0]);
    } else {
        effectLine(kFirstEffect, item.Bonus[0]);
        effectLine(kSecondEffect, item.Bonus[1]);
    }
    xSetTextBoxText(kDescription, FieldText(item.szDesc).c_str());
}

void refresh() {
    gDialogStack.xDrawDirty();
}

int16_t onEvent(const xcEvent& ev) {
    if (ev.nType == xk_EV_TIMER) {
        checkTurnTimeout();
    } else if (ev.nType == xk_EV_KEY || ev.nType == xk_EV_RRELEASE || ev.nType == xk_EV_LBUTTON ||
               ev.nType == xk_EV_RBUTTON) {
        gDialogStack.xCloseDialog();
    }
    return 0;
}

// The turn-timeout cursor takes precedence; the pointer is set only when updateTimeoutCursor
// declines.
void hover(int32_t, int32_t, int32_t) {
    if (!updateTimeoutCursor()) setCursorType(kCursorPointer);
}

void paint(int32_t id, int32_t x, int32_t y, int32_t) {
    if (id != kIcon) return;
    // The icon number lies above the two low bits of byState. A byState of 77 gives icon 19, which
    // is column 3 and row 2, so the source corner is (96, 64).
    const int icon = g.Item[gItem].byState >> 2;
    xTransScrId(kIconSheet, icon % kIconsPerRow * kIconSize, icon / kIconsPerRow * kIconSize, kIconSize,
                kIconSize, x, y);
}

} // namespace

// An item outside the table is ignored. The labels are filled after opening because they belong to
// the window that has just opened.
void itemInfoOpen(int16_t item, int32_t x, int32_t y) {
    if (item < 0 || item >= kMaxItems) return;
    gItem = item;
    if (!openInfoPopup(kItemWindow, onEvent, refresh, hover, paint, x, y)) return;
    fill();
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}
