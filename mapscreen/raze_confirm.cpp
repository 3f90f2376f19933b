// The raze confirmation (window 55): the city or site by name over a picture of the deed; Yes posts
// the raze, No closes.
#include "dialogs/dialog_conventions.h"
#include "dialogs/framed_pictures.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/text_table.h"
#include "mapscreen/stack_commands.h"
#include "rules/message_senders.h"
#include "rules/war_armies.h"
#include "world/game_state.h"
#include "world/selection.h"

namespace {

enum : int32_t { kYes = 3, kNo = 4, kLine1 = 5, kName = 6, kLine3 = 7, kPicture = 8 };
constexpr uint16_t kLine1Text = 96, kNameText = 97, kLine3Text = 98;
constexpr int32_t kRazePicture = 153;

// Both values are set by razeConfirmOpen just before the window opens and read again when Yes is
// pressed. gRazeIndex counts into g.Site when gRazeIsSite is 1 and into g.City when it is 0.
int16_t gRazeIsSite = 0;
int16_t gRazeIndex = -1;

void razeConfirmOnRefresh() {
    xSetControlState(kYes, xk_STATE_NORMAL);
    xSetControlState(kNo, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

void razeConfirmOnHover(int32_t x, int32_t y, int32_t) {
    dialogStandardHover(x, y, true);
}

void razeConfirmOnPaint(int32_t control, int32_t x, int32_t y, int32_t) {
    if (control == kPicture) drawFramedPicture(kRazePicture, x, y);
}

} // namespace

int16_t razeConfirmOnEvent(const xcEvent& ev) {
    if (dialogStandardEvent(ev)) return 0;
    if (ev.nType != xk_EV_ACTIVATED) return 0;
    if (ev.a == kYes) {
        // The window closes before the raze is posted, so neither command runs with the
        // confirmation still open.
        gDialogStack.xCloseDialog();
        if (gRazeIsSite)
            doRazeSite(gRazeIndex);
        else
            doRazeCity(gRazeIndex, 0);
    } else if (ev.a == kNo) {
        gDialogStack.xCloseDialog();
    }
    return 0;
}

void razeConfirmOpen(int16_t isSite, int16_t index) {
    // The limit follows the table that isSite selects: with g.nCity at 40, city 39 is accepted
    // while 40 and -1 are refused without opening anything.
    if (isSite ? index < 0 || index >= g.nSite : index < 0 || index >= g.nCity) return;
    if (!canOpenDialog()) return;
    gRazeIsSite = isSite ? 1 : 0;
    gRazeIndex = index;
    if (gDialogStack.xOpenDialog(kRazeWindow, razeConfirmOnEvent, razeConfirmOnRefresh, razeConfirmOnHover,
                                 dialogStandardNotify, razeConfirmOnPaint, -1, -1, -1, false) != 0)
        return;
    xSetLabelText(kLine1, gTextTable.xGetString(kLine1Text, 0));
    xSetLabelTextF(kName, gTextTable.xGetString(kNameText, 0),
                   {isSite ? g.Site[index].szName : g.City[index].szName});
    xSetLabelText(kLine3, gTextTable.xGetString(kLine3Text, 0));
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}

// The Yes button passes anySide 0, so for side 3 the call is postRazeCity(city, 3, 3); a nonzero
// anySide turns the last word into -1.
void doRazeCity(int16_t city, int16_t anySide) {
    const int16_t side = g.nCurSide;
    postRazeCity(city, side, anySide ? int16_t(-1) : side);
}

void doRazeSite(int16_t site) {
    const int16_t side = g.nCurSide;
    const int16_t hero =
        side >= 0 && side < kPlayingSides ? static_cast<int16_t>(gSelection[side].nHeroArmy) : 0;
    // The quest check is made before the raze is posted. The hero is the one in the side's
    // selection, or 0 when the current side is not a playing one.
    checkQuest(6, hero, 0, 0, site);
    postRazeSite(site, side);
}
