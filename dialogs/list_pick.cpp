/*
 * Shows one list of records at a time and reports the choice through a callback. listPickOpen
 * copies the records and settings into module variables, which the event handler then updates and
 * reads. Row numbers match record indexes, and the number equal to the record count stands for the
 * blank row. The callback runs after the dialog has closed.
 */
#include "dialogs/list_pick.h"

#include "dialogs/dialog_conventions.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/text_format.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int32_t kOk = 1, kList = 2;

// Module state: one list pick at a time. The records are the dialog's own copy.
std::vector<ListPickRec> gRecords;
bool gBlankAllowed = false;
int16_t gMultiplier = 1, gDivisor = 1, gThreshold = 0, gFactor = 1;
// The current row; a value equal to count() means blank.
int32_t gCurrent = 0;
char gCurrentKey[9] = {};
ListPickDone gDone = nullptr;

int32_t count() {
    return static_cast<int32_t>(gRecords.size());
}

// Keeps at most 8 characters and ends them with a zero, so a key field without a terminator is
// handled too; null gives an empty key.
void setKey(const char* key) {
    size_t n = key ? strnlen(key, sizeof gCurrentKey - 1) : 0;
    std::memcpy(gCurrentKey, key ? key : "", n);
    gCurrentKey[n] = 0;
}

void listPickFill(bool first) {
    if (!first) return;
    xClearList(kList);
    for (const ListPickRec& r : gRecords) {
        // The extra zero byte ends a name that fills all 33 bytes of its field.
        char name[sizeof r.szName + 1] = {};
        std::memcpy(name, r.szName, sizeof r.szName);
        const int32_t shown = listPickScaled(r.nValue, gMultiplier, gDivisor, gThreshold, gFactor);
        xAddListItem(kList, (std::string(name) + " (" + std::to_string(shown) + ")").c_str());
    }
    if (gBlankAllowed) xAddListItem(kList, "Blank (0)");
    xSetListSelection(kList, gCurrent);
}

void listPickOnRefresh() {
    xSetControlState(kOk, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}
void listPickOnHover(int32_t x, int32_t y, int32_t) {
    dialogStandardHover(x, y, false);
}
void listPickOnPaint(int32_t, int32_t, int32_t, int32_t) {}

// The callback, index and key are copied to locals before closing, so the answer no longer depends
// on module variables that a new pick started by the callback would overwrite.
void choose() {
    ListPickDone done = gDone;
    const bool blank = gCurrent >= count();
    const uint16_t index = blank ? kListPickBlank : static_cast<uint16_t>(gCurrent);
    char key[sizeof gCurrentKey];
    std::memcpy(key, blank ? "" : gCurrentKey, blank ? 1 : sizeof key);
    gDialogStack.xCloseDialog();
    if (done) done(index, key);
}

} // namespace

// With value 10, multiplier 3, divisor 2, threshold 15 and factor 2, the division gives 15, which
// reaches the threshold and becomes 30. The floor of 1 comes before the threshold test, so a
// threshold of 1 or less applies the factor to all values.
int32_t listPickScaled(int16_t value, int16_t multiplier, int16_t divisor, int16_t threshold,
                       int16_t factor) {
    const int32_t div = divisor == 0 ? 1 : divisor;
    int32_t v = static_cast<int32_t>(value) * multiplier / div;
    if (v <= 1) v = 1;
    if (v >= threshold) v *= factor;
    return std::clamp<int32_t>(v, INT16_MIN, INT16_MAX);
}

int16_t listPickOnEvent(const xcEvent& ev) {
    switch (ev.nType) {
    case xk_EV_LISTSELECT:
        if (ev.a != kList) break;
        // A negative row becomes 0 and anything past the records becomes the blank place, whose
        // key is empty.
        gCurrent = std::clamp<int32_t>(ev.b, 0, count());
        if (gCurrent < count())
            setKey(gRecords[static_cast<size_t>(gCurrent)].szKey);
        else
            setKey("");
        break;
    case xk_EV_ACTIVATED:
        if (ev.a == kOk) choose();
        break;
    case xk_EV_LISTDBLCLICK:
        if (ev.a == kList) choose();
        break;
    case xk_EV_LBUTTON:
    case xk_EV_RBUTTON:
        if (ev.a == 1) gDialogStack.xCloseDialog();
        break;
    case xk_EV_KEY:
        dialogScreenshotKey(ev);
        break;
    default:
        dialogHelpOnRightPress(ev);
        break;
    }
    return 0;
}

// The key passed in stays in force until a list selection event replaces it; it is not looked up
// from the row given by current.
void listPickOpen(const ListPickRec* records, int16_t n, bool blankAllowed, int16_t multiplier,
                  int16_t divisor, int16_t threshold, int16_t factor, int16_t current, const char* key,
                  ListPickDone done) {
    gRecords.assign(records, records + (records && n > 0 ? n : 0));
    gBlankAllowed = blankAllowed;
    gMultiplier = multiplier;
    gDivisor = divisor;
    gThreshold = threshold;
    gFactor = factor;
    gDone = done;
    setKey(key);
    // A row that exists: below 0 the blank row's place, beyond the records the last row.
    const int32_t last = blankAllowed ? count() : std::max(count() - 1, 0);
    // With three records, a current of 7 ends on row 3, the blank one, if that is allowed, and
    // otherwise on row 2. A negative value gives 3.
    gCurrent = current < 0 ? count() : std::min<int32_t>(current, last);
    if (!canOpenDialog() ||
        gDialogStack.xOpenDialog(kListPickWindow, listPickOnEvent, listPickOnRefresh, listPickOnHover,
                                 dialogStandardNotify, listPickOnPaint, -1, -1, -1, false) != 0)
        return;
    // The rows are added after opening, when the list control exists; refreshes do not add them
    // again.
    listPickFill(true);
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}
