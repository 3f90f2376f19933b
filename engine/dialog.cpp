#include "engine/dialog.h"

#include "engine/application.h"
#include "engine/bitmap_list.h"
#include "engine/control_base.h"
#include "engine/debug_log.h"
#include "engine/dialog_stack.h"
#include "engine/input_dispatch.h"
#include "engine/layout_override.h"
#include "engine/list_control.h"
#include "engine/palette.h"
#include "engine/res_file.h"
#include "engine/screen.h"
#include "engine/screen_remap.h"
#include "engine/window_template.h"

#include <algorithm>

namespace {

constexpr int32_t kShadow = 8; // drop shadow offset and band size

// Walks a control list's entries without making controls: true when every entry lies within the
// list's data, so a damaged list is refused before any control reads from it.
bool listFits(xcFile& file, const xcControlListRef& list) {
    uint32_t start = file.xSeek(0, 1);
    uint64_t used = 0;
    for (uint32_t i = 0; i < list.dwCount; ++i) {
        uint32_t type = 0;
        if (used + 4 > list.dwLength || file.xRead(&type, 4) != 4) return false;
        int32_t size = xControlRecordSize(type);
        used += 4 + static_cast<uint32_t>(std::max(size, 0));
        if (used > list.dwLength) return false;
        if (file.xSeek(static_cast<int32_t>(start + used), 0) != start + used) return false;
    }
    return file.xSeek(static_cast<int32_t>(start), 0) == start;
}

// Runs f(row of the screen, row of the bitmap, first column) over the part of the dialog-sized
// rectangle at screen point (sx, sy) that is on the screen, under the screen access rule.
template <class F>
void forScreenRows(int32_t sx, int32_t sy, int32_t w, int32_t h, F f) {
    if (!gScreen) return;
    int32_t left = std::max(sx, 0), top = std::max(sy, 0);
    int32_t right = std::min(sx + w, gScreen->xGetWidth()), bottom = std::min(sy + h, gScreen->xGetHeight());
    if (right <= left || bottom <= top) return;
    xcScreenAccess access(left, top, right - left, bottom - top);
    if (!access) return;
    for (int32_t y = top; y < bottom; ++y) f(access.xRow(y - top), y - sy, left - sx, right - left);
}

} // namespace

// The list holds the controls' pointers.
xcDialog::xcDialog()
    : xcList(static_cast<int16_t>(sizeof(xcControl*)), 32) {} // NOLINT(bugprone-sizeof-expression)

// Windows are closed by the code that opened them. A record still loaded here is destroyed at
// exit, when the game behind its callbacks may be gone already: only its controls are freed.
xcDialog::~xcDialog() {
    xDeleteControls();
}

void xcDialog::xStoreCallbacks(xOnEventFn ev, xOnRefreshFn refresh, xOnHoverFn hover, xOnNotifyFn notify,
                               xOnPaintFn paint) {
    onEvent = ev;
    onRefresh = refresh;
    onHover = hover;
    onNotify = notify;
    onPaint = paint;
}

int16_t xcDialog::xLoad(int32_t listId, xOnEventFn ev, xOnRefreshFn refresh, xOnHoverFn hover,
                        xOnNotifyFn notify, xOnPaintFn paint) {
    if (listId <= 0) {
        xStoreCallbacks(ev, refresh, hover, notify, paint);
        nListId = listId; // not the id of the window that used the record before
        xDisarmLayoutOverride();
        return 0;
    }
    bMainScreen = gDialogStack.nCount == 0;
    xcControlListRef list;
    if (!gResFile.xFindControlList(listId, &list)) {
        xDisarmLayoutOverride();
        return 38;
    }
    xcFile& file = gResFile.file;
    if (!listFits(file, list)) {
        xDebugLog(0, "control list %d is damaged: its controls pass the end of its data\n", listId);
        xDisarmLayoutOverride();
        return 38;
    }
    xStoreCallbacks(ev, refresh, hover, notify, paint);
    gInput.xDropFocus();
    xCallOnNotify(xk_NOTIFY_LOADING);

    xControlFactory factory = xGetControlFactory();
    uint32_t pos = file.xSeek(0, 1);
    for (uint32_t i = 0; i < list.dwCount; ++i) {
        uint32_t type = 0;
        file.xSeek(static_cast<int32_t>(pos), 0);
        file.xRead(&type, 4);
        int32_t size = xControlRecordSize(type);
        uint32_t next = pos + 4 + static_cast<uint32_t>(std::max(size, 0));
        if (size > 0) {
            xcControl* control = factory ? factory(type) : nullptr;
            if (control) {
                if (control->xLoad(file))
                    xAppend(&control);
                else
                    delete control;
            }
        }
        pos = next; // each record is passed whole, whatever its class read
    }
    bLoaded = 1;
    nListId = listId;
    // Lists are linked with their scroll-bar sliders here once the list controls exist.
    xAttachScrollBars();
    gDialogStack.xMarkAllDirty();
    gDialogStack.xDrawDirty();
    xCallOnRefresh();
    xCallOnNotify(xk_NOTIFY_OPENED);
    xDisarmLayoutOverride();
    return 0;
}

void xcDialog::xDeleteControls() {
    xForEach([](xcControl* c) { delete c; });
    xClear();
}

void xcDialog::xClose() {
    xCallOnNotify(xk_NOTIFY_CLOSING);
    xDeleteControls();
    gInput.xReset();
    xCallOnNotify(xk_NOTIFY_CLOSED);
    bLoaded = 0;
}

int16_t xcDialog::xCallOnEvent(const xcEvent& ev) {
    return onEvent ? onEvent(ev) : 0;
}
void xcDialog::xCallOnRefresh() {
    if (onRefresh) onRefresh();
}
void xcDialog::xCallOnHover(int32_t x, int32_t y, int32_t modifiers) {
    if (onHover) onHover(x, y, modifiers);
}
void xcDialog::xCallOnNotify(int32_t code) {
    if (onNotify) onNotify(code);
}
void xcDialog::xCallOnPaint(int32_t a, int32_t b, int32_t c, int32_t d) {
    if (onPaint) onPaint(a, b, c, d);
}

void xcModalDialog::xDrawShadow() {
    xcBmap* shape = bColourKeyed ? gBmapList.xFind(nBitmap) : nullptr;
    if (!bColourKeyed || !shape) {
        xShadowRect(0, kShadow, nHeight, nWidth, kShadow);
        xShadowRect(0, nWidth, kShadow, kShadow, nHeight - kShadow);
        return;
    }
    if (!shape->xIsLoaded() && shape->xLoad() != 0) return;
    int32_t pitch = 0, flag = 0;
    const uint8_t* bits = shape->xLock(&pitch, &flag, nullptr);
    if (!bits) return;
    int32_t bw = std::min(nWidth, shape->nWidth), bh = std::min(nHeight, shape->nHeight);
    auto inShape = [&](int32_t col, int32_t row) {
        return col < bw && row < bh && bits[row * pitch + col] != xk_TRANSPARENT;
    };
    const uint8_t* table = gPalette.xShadowTable();
    forScreenRows(x + kShadow, y + kShadow, bw, bh, [&](uint8_t* out, int32_t row, int32_t col0, int32_t n) {
        for (int32_t i = 0; i < n; ++i) {
            int32_t col = col0 + i;
            if (inShape(col, row) && !inShape(col + kShadow, row + kShadow)) out[i] = table[out[i]];
        }
    });
    shape->xUnlock();
}

void xcModalDialog::xDimOutside() {
    int32_t sw = gScreenWidth, sh = gScreenHeight;
    // Bands relative to the dialog's origin (the top window's).
    xDimRect(0, -x, -y, sw, y);
    xDimRect(0, -x, 0, x, sh - y);
    xDimRect(0, 0, nHeight, sw - x, sh - y - nHeight);
    xDimRect(0, nWidth, 0, sw - x - nWidth, nHeight);
    xcBmap* shape = bColourKeyed ? gBmapList.xFind(nBitmap) : nullptr;
    if (!shape || (!shape->xIsLoaded() && shape->xLoad() != 0)) return;
    int32_t pitch = 0, flag = 0;
    const uint8_t* bits = shape->xLock(&pitch, &flag, nullptr);
    if (!bits) return;
    int32_t bw = std::min(nWidth, shape->nWidth), bh = std::min(nHeight, shape->nHeight);
    const uint8_t* table = gPalette.xDimTable();
    forScreenRows(x, y, bw, bh, [&](uint8_t* out, int32_t row, int32_t col0, int32_t n) {
        for (int32_t i = 0; i < n; ++i)
            if (bits[row * pitch + col0 + i] == xk_TRANSPARENT) out[i] = table[out[i]];
    });
    shape->xUnlock();
}
