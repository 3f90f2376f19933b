// The enemies' surrender offer (window 99): Accept removes every side not allied with the person's
// and wins; Refuse shows the answer for a moment and play goes on.
#include "dialogs/dialog_conventions.h"
#include "dialogs/notice_window.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/timer.h"
#include "rules/resign_file.h"
#include "rules/surrender.h"
#include "world/game_state.h"

namespace {

enum : int32_t { kSurrenderWindow = 99, kAccept = 2, kRefuse = 3, kText = 4 };
constexpr int16_t kRefusalShown = 50; // 100 ms units, or until input

void refuse() {
    xSetControlState(kAccept, xk_STATE_DISABLED);
    xSetControlState(kRefuse, xk_STATE_DISABLED);
    xSetTextBoxText(kText, g.szSurrenderRefuse);
    gDialogStack.xDrawDirty();
    gTimer.xWaitOrInput(kRefusalShown, 0);
    gDialogStack.xCloseDialog();
    surrenderRefuse();
}

int16_t offerOnEvent(const xcEvent& ev) {
    if (dialogStandardEvent(ev) || ev.nType != xk_EV_ACTIVATED) return 0;
    if (ev.a == kAccept) {
        gDialogStack.xCloseDialog();
        surrenderAccept();
    } else if (ev.a == kRefuse) {
        refuse();
    }
    return 0;
}

void offerOnRefresh() {
    xSetControlState(kAccept, xk_STATE_NORMAL);
    xSetControlState(kRefuse, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

} // namespace

void surrenderOfferOpen() {
    loadResignFile();
    if (!openNotice(kSurrenderWindow, offerOnEvent, offerOnRefresh, noticeHover)) {
        surrenderRefuse();
        return;
    }
    xSetTextBoxText(kText, g.szSurrenderOffer);
    redrawNotice();
}
