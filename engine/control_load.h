// What every control's xLoad shares: reading its record whole, copying its texts bounded and
// terminated, and the layout override in its fixed order.
#pragma once
#include <cstddef>
#include <cstdint>

class xcActiveControl;
class xcControl;
class xcFile;

// Reads exactly `size` bytes; false when the list ends first.
bool xReadControlRecord(xcFile& file, void* record, uint32_t size);
template <class Rec>
bool xReadControlRecord(xcFile& file, Rec& record) {
    return xReadControlRecord(file, &record, sizeof record);
}

// Copies a text of at most srcSize bytes (a record's field, which may lack its NUL) into a buffer
// of dstSize bytes, cut to fit and always terminated.
void xCopyText(char* dst, size_t dstSize, const char* src, size_t srcSize);
template <size_t N, size_t M>
void xCopyText(char (&dst)[N], const char (&src)[M]) {
    xCopyText(dst, N, src, M);
}
// A text from the game (NUL-terminated) into a buffer.
template <size_t N>
void xCopyString(char (&dst)[N], const char* src) {
    xCopyText(dst, N, src, src ? static_cast<size_t>(-1) : 0);
}

// A different text (cut to the buffer) replaces the buffer's; true when it changed.
bool xReplaceText(char* dst, size_t dstSize, const char* src);
template <size_t N>
bool xReplaceText(char (&dst)[N], const char* src) {
    return xReplaceText(dst, N, src);
}

// The corners from a position and a size: x2 = x + width - 1, y2 = y + height - 1.
void xSetControlRect(xcControl& c, int32_t x, int32_t y, int32_t width, int32_t height);
// The layout override: position (x1, y1), corner (x2, y2), size; false when one drops the control.
bool xApplyControlLayout(xcControl& c);

// The fields every click-taking control loads alike: id, rect, visible and shown, help texts, the
// state unset until the window's refresh sets one, and the type.
void xLoadActiveControl(xcActiveControl& c, uint32_t type, int32_t id, int32_t x, int32_t y, int32_t width,
                        int32_t height, int32_t visible, const char (&helpTitle)[16],
                        const char (&helpText)[64]);
// The common start of their xDraw: dirty cleared; true when the control is to be drawn (visible,
// shown and its state set).
bool xBeginActiveDraw(xcActiveControl& c);
