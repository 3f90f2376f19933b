/*
 * Keeps one percentage and shows it as a number and a two-part bar. The value is kept even when no
 * window could open, so callers report progress the same way in both cases. progressOpen sets it
 * to 0 and notes the new control list; later changes are drawn only while that list is on top.
 */
#include "dialogs/progress_window.h"

#include "dialogs/dialog_conventions.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"

#include <algorithm>

namespace {

constexpr int32_t kTitle = 1, kPercent = 2, kText = 3, kBar = 4;

int16_t gPercent = 0;
bool gOpen = false;
uint32_t gListId = 0; // the open window's control list, to close only our own

bool onTop() {
    return gOpen && gDialogStack.nCount > 0 && gDialogStack.xGetCurrentId() == gListId;
}

void progressFill() {
    if (!onTop()) return;
    xSetLabelTextF(kPercent, "%d %%", {gPercent});
    xMarkControlDirty(kBar);
    gDialogStack.xDrawDirty();
}

void progressOnRefresh() {
    gDialogStack.xDrawDirty();
}
void progressOnHover(int32_t, int32_t, int32_t) {}

// The full part comes from the bitmap's lower half and the rest from the upper half at the same
// column, so the halves join: at 40 percent, 120 pixels are full and 180 empty.
void progressOnPaint(int32_t, int32_t x, int32_t y, int32_t) {
    const int32_t w = progressFilledWidth(gPercent);
    if (w > 0) xTransScrId(kProgressBitmap, 0, kProgressBarHeight, w, kProgressBarHeight, x, y);
    if (w < kProgressBarWidth)
        xTransScrId(kProgressBitmap, w, 0, kProgressBarWidth - w, kProgressBarHeight, x + w, y);
}

} // namespace

int32_t progressFilledWidth(int32_t percent) {
    // The clamp keeps values outside 0 to 100 within the bar, as gPercent itself is not limited to
    // that range.
    return std::clamp<int32_t>(percent * kProgressBarWidth / 100, 0, kProgressBarWidth);
}

int16_t progressPercent() {
    return gPercent;
}

int16_t progressOnEvent(const xcEvent& ev) {
    dialogScreenshotKey(ev);
    return 0;
}

void progressOpen(const char* title) {
    gPercent = 0;
    if (!canOpenDialog() ||
        gDialogStack.xOpenDialog(kProgressWindow, progressOnEvent, progressOnRefresh, progressOnHover,
                                 dialogStandardNotify, progressOnPaint, -1, -1, -1, false) != 0) {
        gOpen = false;
        return;
    }
    gOpen = true;
    gListId = gDialogStack.xGetCurrentId();
    if (title) xSetLabelText(kTitle, title);
    progressFill();
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}

void progressBegin(const char* title) {
    progressOpen(title);
}

void progressSet(const char* text, int16_t percent) {
    if (percent >= 0) gPercent = percent;
    if (text && onTop()) xSetLabelText(kText, text);
    progressFill();
}

void progressAdvance(int16_t amount) {
    // Added in 32 bits and clamped, so the sum cannot wrap when narrowed.
    gPercent = static_cast<int16_t>(std::clamp<int32_t>(gPercent + amount, INT16_MIN, INT16_MAX));
    progressFill();
}

void progressEnd() {
    if (onTop()) gDialogStack.xCloseDialog();
    gOpen = false;
}
