/*
 * Shows a notice with the picture and name of an army's type until the OK control or one of two
 * keys closes it. The picture is loaded before the dialog opens, because the paint callback draws
 * whichever type picture was loaded last. The texts are set only once the dialog is open.
 */
#include "rules/army_advance_window.h"

#include <string>

#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/text_table.h"
#include "rules/war_window_kit.h"
#include "world/army_records.h"
#include "world/game_state.h"

namespace {

enum : int32_t { kPicture = 2, kHeading = 3, kTypeLine = 4, kLastLine = 5, kOk = 6 };

void refresh() {
    xSetControlState(kOk, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

int16_t event(const xcEvent& ev) {
    // An event the standard handler has taken must not also close the window.
    if (warWindowStandardEvent(ev)) return 0;
    if ((ev.nType == xk_EV_ACTIVATED && ev.a == kOk) || (ev.nType == xk_EV_KEY && (ev.a == 13 || ev.a == 27)))
        gDialogStack.xCloseDialog();
    return 0;
}

void paint(int32_t id, int32_t x, int32_t y, int32_t) {
    if (id == kPicture) drawLoadedTypePicture(x, y);
}

} // namespace

bool armyAdvanceWindowOpen(int16_t army) {
    if (!warWindowCanOpen()) return false;
    if (army < 1 || army >= kMaxArmies) return false;
    const ArmyRec& a = g.Army[army];
    const int16_t side = static_cast<int16_t>(armySide(a)), slot = static_cast<int16_t>(armySlot(a));
    // Side and slot index g.ArmyType and choose the picture, so both are bounded before either
    // use.
    if (side < 0 || side >= kPlayingSides || slot < 0 || slot >= kArmyTypeSlots) return false;
    loadTypePicture(side, slot);
    // A result other than 0 means no dialog opened, so no label may be set.
    if (gDialogStack.xOpenDialog(kArmyAdvanceDialog, event, refresh, warWindowHover, warWindowNotify, paint,
                                 -1, -1, -1, false) != 0)
        return false;
    const ArmyTypeRec& t = g.ArmyType[side][slot];
    // The type's name may fill its field without an end mark, so its length is limited to the
    // field.
    const std::string name(t.szName, strnlen(t.szName, sizeof t.szName));
    xSetLabelText(kHeading, localTextVariant(178));
    xSetLabelTextF(kTypeLine, gTextTable.xGetString(179, 0), {name.c_str()});
    xSetLabelText(kLastLine, gTextTable.xGetString(180, 0));
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
    return true;
}
