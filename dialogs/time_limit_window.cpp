// The turn time limit offer (window 116): the limit on a slider; OK sends it to every machine. The
// slider's value stays in the window until OK, so no machine's options differ from the others'.
#include "dialogs/dialog_conventions.h"
#include "dialogs/notice_window.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/text_table.h"
#include "rules/message_senders.h"
#include "rules/start_of_turn.h"
#include "rules/time_limit_offer.h"
#include "world/game_state.h"
#include "world/turn_sequencer.h"

namespace {

enum : int32_t { kLimitWindow = 116, kOk = 2, kHeading = 3, kQuestion = 4, kSlider = 5, kLimitLabel = 6 };
constexpr uint16_t kHeadingTexts = 272, kLimitTexts = 273;
// Highest limit the window passes on, whatever the slider reports.
constexpr int16_t kMaxLimit = 31;

int16_t gChosenLimit = 0;

void fill() {
    xSetLabelTextF(kHeading, gTextTable.xGetString(kHeadingTexts, 0), {gTurnSequencer.turnNumber()});
    xSetLabelText(kQuestion, gTextTable.xGetString(kHeadingTexts, 1));
    const TurnLimitText t = turnLimitText(gChosenLimit);
    const char* text = gTextTable.xGetString(kLimitTexts, t.nVariant);
    // Texts from variant 3 on have a place for the minutes; the lower ones are shown as they
    // stand.
    if (t.nVariant >= 3)
        xSetLabelTextF(kLimitLabel, text, {t.nMinutes});
    else
        xSetLabelText(kLimitLabel, text);
}

int16_t limitOnEvent(const xcEvent& ev) {
    if (dialogStandardEvent(ev)) return 0;
    switch (ev.nType) {
    case xk_EV_SLIDER: {
        const int16_t pos = xGetSliderPos(kSlider);
        // Clamped to 0-31: a position of -1 becomes 0 and 40 becomes 31. The label is then
        // refilled from this value, not from the slider.
        gChosenLimit = pos < 0 ? 0 : pos > kMaxLimit ? kMaxLimit : pos;
        fill();
        redrawNotice();
        break;
    }
    case xk_EV_ACTIVATED:
        if (ev.a == kOk) {
            // The limit is taken into a local before the window closes and the turn goes on, as a
            // later opening overwrites gChosenLimit. The limit is posted before the turn start
            // resumes.
            const int16_t limit = gChosenLimit;
            gDialogStack.xCloseDialog();
            postAdjustTurnTimer(limit);
            startTurn(kStageTurnTimer);
        }
        break;
    default:
        break;
    }
    return 0;
}

void limitOnRefresh() {
    xSetControlState(kOk, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

} // namespace

void turnTimeLimitOpen() {
    // The offer starts from the limit in force, so OK without moving the slider posts that same
    // limit.
    gChosenLimit = static_cast<int16_t>(optTurnTimer(g.Options));
    if (!openNotice(kLimitWindow, limitOnEvent, limitOnRefresh, noticeHover)) {
        // Without a window nobody can press OK, so the current limit is posted and the turn start
        // resumed here; otherwise it would wait forever.
        postAdjustTurnTimer(gChosenLimit);
        startTurn(kStageTurnTimer);
        return;
    }
    xSetSliderPos(kSlider, gChosenLimit);
    fill();
    redrawNotice();
}
