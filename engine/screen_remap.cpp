/*
 * Passes pixels through a 256-entry table, on the screen (target 0) or in a bitmap. There are
 * three forms: a rectangle changed in place, a source copied through the table, and a destination
 * changed where the source is not transparent. The last two share remapCopy, which opens both
 * sides and hands each pair of rows to a lambda. The shadow and dim functions choose the palette's
 * table, and the Scr forms pass destination 0.
 */
#include "engine/screen_remap.h"

#include "engine/bitmap_list.h"
#include "engine/draw_target.h"
#include "engine/palette.h"

namespace {

// The destination's pixels for a remap: the screen (a point relative to the current dialog) or a bitmap.
xcDrawTarget* openDest(std::optional<xcDrawTarget>& slot, int32_t dest, int32_t x, int32_t y, int32_t w,
                       int32_t h) {
    // Only screen points are relative to the dialog; bitmap coordinates are used as given.
    if (dest == 0) xToScreen(&x, &y);
    // The slot belongs to the caller, so the target outlives this function and lasts while its
    // rows are in use.
    slot.emplace(dest, x, y, w, h);
    return *slot ? &*slot : nullptr;
}

// Source and destination of a remapped copy: f(source row, destination row) for each row.
template <class RowFn>
void remapCopy(int32_t source, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t dest, int32_t dx,
               int32_t dy, RowFn f) {
    xcBmap* src = gBmapList.xFind(source);
    // Both ids are checked before anything is loaded, so an unknown one costs no load.
    if (!src || (dest != 0 && !gBmapList.xFind(dest))) return;
    if (src->xLoad(0) != 0) return;
    std::optional<xcDrawTarget> slot;
    xcDrawTarget* to = openDest(slot, dest, dx, dy, w, h);
    // Loading a destination of the source's group unloads the source.
    if (!to || !src->xIsLoaded()) return;
    int32_t pitch = 0;
    // Right and bottom are exclusive: sx 10 with w 5 covers columns 10 to 14.
    xcRect r{sx, sy, sx + w, sy + h};
    const uint8_t* from = src->xLock(&pitch, nullptr, &r);
    if (!from) return;
    // Both row pointers start at the left edge of their rectangles, so f indexes columns from 0 to
    // w - 1.
    for (int32_t y = 0; y < h; ++y) f(from + static_cast<intptr_t>(y) * pitch, to->xRow(y));
    src->xUnlock();
}

} // namespace

void xRemapRect(int32_t target, int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* table) {
    std::optional<xcDrawTarget> slot;
    xcDrawTarget* t = openDest(slot, target, x, y, w, h);
    if (!t) return;
    for (int32_t r = 0; r < h; ++r) {
        uint8_t* row = t->xRow(r);
        // Reads and writes the same pixel, so a second call applies the table again: if table[40]
        // is 25 and table[25] is 18, a pixel of 40 becomes 25, then 18.
        for (int32_t c = 0; c < w; ++c) row[c] = table[row[c]];
    }
}

void xShadowRect(int32_t target, int32_t x, int32_t y, int32_t w, int32_t h) {
    xRemapRect(target, x, y, w, h, gPalette.xShadowTable());
}
void xDimRect(int32_t target, int32_t x, int32_t y, int32_t w, int32_t h) {
    xRemapRect(target, x, y, w, h, gPalette.xDimTable());
}
void xShadowRectScr(int32_t x, int32_t y, int32_t w, int32_t h) {
    xShadowRect(0, x, y, w, h);
}
void xDimRectScr(int32_t x, int32_t y, int32_t w, int32_t h) {
    xDimRect(0, x, y, w, h);
}

void xRemapBlit(int32_t source, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t dest, int32_t dx,
                int32_t dy, bool skipTransparent, const uint8_t* table) {
    // The transparency test looks at the source value before translation. The destination's old
    // pixel is never read: it is either replaced or, for a skipped pixel, kept.
    remapCopy(source, sx, sy, w, h, dest, dx, dy, [&](const uint8_t* s, uint8_t* d) {
        for (int32_t c = 0; c < w; ++c)
            if (!skipTransparent || s[c] != xk_TRANSPARENT) d[c] = table[s[c]];
    });
}

void xShadowBlit(int32_t source, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t dest, int32_t dx,
                 int32_t dy) {
    // Passing true leaves the destination untouched around the source's shape; the shape itself is
    // drawn in its own darkened colours.
    xRemapBlit(source, sx, sy, w, h, dest, dx, dy, true, gPalette.xShadowTable());
}
void xShadowBlitScr(int32_t source, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t dx, int32_t dy) {
    xShadowBlit(source, sx, sy, w, h, 0, dx, dy);
}
void xDimBlit(int32_t source, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t dest, int32_t dx,
              int32_t dy) {
    xRemapBlit(source, sx, sy, w, h, dest, dx, dy, true, gPalette.xDimTable());
}
void xDimBlitScr(int32_t source, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t dx, int32_t dy) {
    xDimBlit(source, sx, sy, w, h, 0, dx, dy);
}

void xRemapUnderMask(int32_t source, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t dest, int32_t dx,
                     int32_t dy, const uint8_t* table) {
    // The source serves only as a mask and its colours are not copied. If table[40] is 25, a
    // destination pixel of 40 becomes 25 under any non-transparent source pixel and stays 40 under
    // a transparent one.
    remapCopy(source, sx, sy, w, h, dest, dx, dy, [&](const uint8_t* s, uint8_t* d) {
        for (int32_t c = 0; c < w; ++c)
            if (s[c] != xk_TRANSPARENT) d[c] = table[d[c]];
    });
}

void xShadowUnderMask(int32_t source, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t dest, int32_t dx,
                      int32_t dy) {
    // Darkens what is already in the destination in the source's shape, whereas xShadowBlit draws
    // the source itself.
    xRemapUnderMask(source, sx, sy, w, h, dest, dx, dy, gPalette.xShadowTable());
}
