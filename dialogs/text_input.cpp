/*
 * Asks for one line of text in a modal window and hands it back through a single static buffer.
 * The opener puts the initial text in the buffer and the field, then blocks in the modal loop. The
 * event handler's return code ends up as the loop's result, which decides between the text and
 * null.
 */
#include "dialogs/text_input.h"

#include "dialogs/dialog_conventions.h"
#include "engine/application.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"

#include <cstring>

namespace {

constexpr int32_t kEdit = 3, kOk = 5, kCancel = 6;
constexpr size_t kBufferSize = 68;
char gTextInputBuffer[kBufferSize];

void textInputFill() {
    xSetEditFocus(kEdit);
}
void textInputOnRefresh() {
    for (int32_t id : {kEdit, kOk, kCancel}) xSetControlState(id, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}
void textInputOnHover(int32_t x, int32_t y, int32_t) {
    dialogStandardHover(x, y, false);
}

// At most `limit` characters of text, terminated.
void copyBounded(char* out, size_t limit, const char* text) {
    size_t n = text ? strnlen(text, limit) : 0;
    // memcpy must not get a null pointer even for zero bytes, hence the empty literal. The
    // terminator means out needs limit + 1 bytes.
    std::memcpy(out, text ? text : "", n);
    out[n] = 0;
}

} // namespace

const char* textInputBuffer() {
    return gTextInputBuffer;
}

int16_t textInputOnEvent(const xcEvent& ev) {
    if (ev.nType == xk_EV_ACTIVATED && ev.a == kOk) {
        char field[kBufferSize] = {};
        // The field is read before the window closes, while the edit control still exists.
        xGetEditText(kEdit, field, sizeof field);
        copyBounded(gTextInputBuffer, kBufferSize - 1, field);
        gDialogStack.xCloseDialog();
        return -2;
    }
    if (ev.nType == xk_EV_ACTIVATED && ev.a == kCancel) {
        gDialogStack.xCloseDialog();
        return -3;
    }
    dialogHelpOnRightPress(ev);
    return 0;
}

const char* textInputOpen(const char* prompt1, const char* prompt2, const char* prompt3, const char* initial,
                          int32_t maxLength) {
    // Without this a call with no initial text would show the previous answer.
    gTextInputBuffer[0] = 0;
    if (initial) copyBounded(gTextInputBuffer, kTextInputMax, initial);
    if (!canOpenDialog() ||
        gDialogStack.xOpenDialog(kTextInputWindow, textInputOnEvent, textInputOnRefresh, textInputOnHover,
                                 nullptr, nullptr, -1, -1, -1, false) != 0)
        return nullptr;
    gDialogStack.xDrawShadow();
    if (prompt1) xSetLabelText(1, prompt1);
    if (prompt2) xSetLabelText(2, prompt2);
    if (prompt3) xSetLabelText(4, prompt3);
    if (maxLength > kTextInputMax) maxLength = kTextInputMax;
    if (maxLength > 0) {
        xSetEditMaxLength(kEdit, maxLength);
        // With a limit of 10, a 20-character text keeps its first 10; the index is at most 64,
        // inside the 68 bytes.
        gTextInputBuffer[maxLength] = 0; // the initial text cut to the field's length
    }
    xSetEditText(kEdit, gTextInputBuffer);
    textInputFill();
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
    const int16_t result = gVorn.xRunModal();
    // Every result but OK's -2 counts as no answer.
    return result == -2 ? gTextInputBuffer : nullptr;
}
