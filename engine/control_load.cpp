/*
 * Fills controls from their records and decides whether they may be drawn. A control reads its
 * record, passes the fields to xLoadActiveControl, and xApplyControlLayout then changes the
 * rectangle in place, so it has to come after xSetControlRect. The state stays unset until
 * something else sets it, and until then xBeginActiveDraw answers false.
 */
#include "engine/control_load.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/control_base.h"
#include "engine/file.h"
#include "engine/layout_override.h"

bool xReadControlRecord(xcFile& file, void* record, uint32_t size) {
    return file.xRead(record, size) == size;
}

// Stops at the NUL, the end of the source or one byte before the end of the buffer: a full 16-byte
// field without NUL gives 15 characters in a 16-byte buffer.
void xCopyText(char* dst, size_t dstSize, const char* src, size_t srcSize) {
    if (!dst || dstSize == 0) return;
    size_t n = 0;
    if (src)
        while (n + 1 < dstSize && n < srcSize && src[n]) ++n;
    if (n) std::memmove(dst, src, n);
    dst[n] = 0;
}

// Compares after cutting: with "abc" in a 4-byte buffer, "abcdef" counts as no change. The copy in
// cut lets src point into dst.
bool xReplaceText(char* dst, size_t dstSize, const char* src) {
    std::string cut(src ? src : "");
    if (dstSize && cut.size() > dstSize - 1) cut.resize(dstSize - 1);
    if (cut == dst) return false;
    xCopyText(dst, dstSize, cut.c_str(), cut.size());
    return true;
}

void xSetControlRect(xcControl& c, int32_t x, int32_t y, int32_t width, int32_t height) {
    c.x1 = x;
    c.y1 = y;
    c.nWidth = width;
    c.nHeight = height;
    // A damaged record's sizes may take the far corner past any number: it stops at the largest.
    auto corner = [](int32_t from, int32_t size) {
        return static_cast<int32_t>(std::clamp<int64_t>(int64_t{from} + size - 1, INT32_MIN, INT32_MAX));
    };
    c.x2 = corner(x, width);
    c.y2 = corner(y, height);
}

bool xApplyControlLayout(xcControl& c) {
    // The first refusal skips the later calls.
    return xApplyLayoutPos(c.nId, &c.x1, &c.y1) && xApplyLayoutCorner(c.nId, &c.x2, &c.y2) &&
           xApplyLayoutSize(c.nId, &c.nWidth, &c.nHeight);
}

void xLoadActiveControl(xcActiveControl& c, uint32_t type, int32_t id, int32_t x, int32_t y, int32_t width,
                        int32_t height, int32_t visible, const char (&helpTitle)[16],
                        const char (&helpText)[64]) {
    c.nType = static_cast<int32_t>(type);
    c.nId = id;
    xSetControlRect(c, x, y, width, height);
    c.bVisible = c.bShown = visible != 0;
    c.nState = xk_STATE_UNSET;
    xCopyText(c.szHelpTitle, helpTitle);
    xCopyText(c.szHelpText, helpText);
}

bool xBeginActiveDraw(xcActiveControl& c) {
    // Cleared even when nothing is drawn, so a hidden control must be marked dirty again once
    // shown.
    c.bDirty = 0;
    return c.bVisible && c.bShown && c.nState != xk_STATE_UNSET;
}
