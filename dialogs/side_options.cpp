/*
 * Runs two per-side option windows through one set of handlers, with gBudgets choosing the fields,
 * texts and button ids. Opening stores the caller's pointer and a copy of the record; slider and
 * check box events then write straight into the record, and fill() shows the result from it.
 * Cancel copies the backup over the record before closing, and the closed notification frees the
 * backup. The caller's record has to outlive the dialog, since only its address is kept.
 */
#include "dialogs/side_options.h"

#include <memory>

#include "dialogs/common_dialogs.h"
#include "dialogs/dialog_conventions.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/text_table.h"
#include "world/game_state.h"

namespace {

// Each value is the first id of a block, and side s uses base + s.
enum : int32_t { kName = 2, kValue = 10, kSlider = 18, kCheck = 26 };
// kBudgetOk has the same number as kCheck, so an id can be read only together with gBudgets.
enum : int32_t { kSettingsOk = 34, kSettingsCancel = 35, kBudgetOk = 26, kBudgetCancel = 27 };
constexpr uint16_t kNotInGameText = 0, kBudgetText = 88, kSideAText = 89;
constexpr int32_t kBudgetStep = 5;

OptionsRec* gRecord = nullptr;
std::unique_ptr<OptionsRec> gBackup; // the record as it was when the dialog opened
bool gBudgets = false;               // window 9, else window 8

bool takesPart(int s) {
    return g.Side[s].bInGame != 0;
}

void fill(bool first) {
    for (int s = 0; s < kPlayingSides; ++s) {
        if (first)
            xSetLabelText(kName + s,
                          takesPart(s) ? g.Side[s].szName : gTextTable.xGetString(kNotInGameText, 0));
        if (!takesPart(s)) continue;
        if (gBudgets) {
            const int32_t b = gRecord->nBuyBudget[s];
            // Variant 0 is the wording for exactly 1, variant 1 for other values, 0 included.
            xSetLabelTextF(kValue + s, gTextTable.xGetString(kBudgetText, b == 1 ? 0 : 1), {b});
            // The slider moves only if its rounded position differs from the budget. At 37 with a
            // budget of 35, 37 / 5 * 5 is 35, so the thumb stays where the player holds it.
            if (xGetSliderPos(kSlider + s) / kBudgetStep * kBudgetStep != b) xSetSliderPos(kSlider + s, b);
        } else {
            const int32_t v = gRecord->nSideA[s];
            xSetLabelTextF(kValue + s, gTextTable.xGetString(kSideAText, v == 1 ? 0 : 1), {v});
            // Values start at 1 and slider positions at 0; onEvent adds the 1 back.
            xSetSliderPos(kSlider + s, v - 1);
            xSetCheck(kCheck + s, gRecord->bSideB[s] ? 1 : 0);
        }
    }
}

void onRefresh() {
    for (int s = 0; s < kPlayingSides; ++s) {
        if (takesPart(s))
            xEnableSlider(kSlider + s);
        else
            xDisableSlider(kSlider + s);
        if (!gBudgets) xSetControlState(kCheck + s, takesPart(s) ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    }
    xSetControlState(gBudgets ? kBudgetOk : kSettingsOk, xk_STATE_NORMAL);
    xSetControlState(gBudgets ? kBudgetCancel : kSettingsCancel, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

void changed() {
    fill(false);
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}

int16_t onEvent(const xcEvent& ev) {
    if (dialogScreenshotKey(ev)) return 0;
    if (ev.nType == xk_EV_RPRESS) {
        if (const auto* c = dynamic_cast<const xcActiveControl*>(gDialogStack.xFindControl(ev.a)))
            helpPopupOpen(c->szHelpTitle, c->szHelpText, ev.c, ev.d);
        return 0;
    }
    const int32_t side = ev.a - kSlider;
    if (ev.nType == xk_EV_SLIDER && side >= 0 && side < kPlayingSides) {
        const int32_t pos = xGetSliderPos(ev.a);
        // Rounds down to a multiple of five: position 37 stores 35.
        if (gBudgets)
            gRecord->nBuyBudget[side] = static_cast<uint16_t>(pos / kBudgetStep * kBudgetStep);
        else
            gRecord->nSideA[side] = static_cast<uint8_t>(pos + 1);
        changed();
    } else if (ev.nType == xk_EV_CHECKED && !gBudgets && ev.a >= kCheck && ev.a < kCheck + kPlayingSides) {
        gRecord->bSideB[ev.a - kCheck] = ev.b ? 1 : 0;
        changed();
    } else if (ev.nType == xk_EV_ACTIVATED) {
        const bool cancel = ev.a == (gBudgets ? kBudgetCancel : kSettingsCancel);
        // The restore comes before the close because onNotify drops the backup once the dialog is
        // closed.
        if (cancel) *gRecord = *gBackup;
        if (cancel || ev.a == (gBudgets ? kBudgetOk : kSettingsOk)) gDialogStack.xCloseDialog();
    }
    return 0;
}

void onNotify(int32_t state) {
    if (state == xk_NOTIFY_CLOSED) gBackup.reset();
    dialogStandardNotify(state);
}

void open(OptionsRec* record, bool budgets) {
    if (!record) return;
    gRecord = record;
    gBudgets = budgets;
    // Taken before opening, so Cancel has a copy from the first event on; a failed open releases
    // it again.
    gBackup = std::make_unique<OptionsRec>(*record);
    if (gDialogStack.xOpenDialog(budgets ? kSideBudgetWindow : kSideSettingsWindow, onEvent, onRefresh,
                                 dialogButtonHover, onNotify, nullptr, -1, -1, -1, false) != 0) {
        gBackup.reset();
        return;
    }
    fill(true);
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}

} // namespace

void sideSettingsOpen(OptionsRec* record) {
    open(record, false);
}

void sideBudgetOpen(OptionsRec* record) {
    open(record, true);
}
