/*
 * Draws points, lines, frames and fills straight into 8-bit pixels, on the screen or on a bitmap.
 * The shapes come down to onTarget, which shifts screen positions, opens the target and hands over
 * the first pixel and the pitch. The functions without a target draw on the screen, and those with
 * Current in their name take the colour last given to xSetColour.
 */
#include "engine/draw.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/draw_target.h"

namespace {

int16_t gColour = 0;

// Runs f(pixels of the rectangle, pitch) on the target: 0 the screen (a point relative to the
// current dialog), else a bitmap id.
template <class Fn>
void onTarget(int32_t target, int32_t x, int32_t y, int32_t w, int32_t h, Fn f) {
    if (w <= 0 || h <= 0) return;
    // Only screen positions are relative to the dialog; a bitmap's are used as given.
    if (target == 0) xToScreen(&x, &y);
    xcDrawTarget t(target, x, y, w, h);
    // The functions passed in write the full rectangle asked for and do no clipping themselves, so
    // nothing is drawn when the target can't be had.
    if (t) f(t.xRow(0), t.xPitch());
}

} // namespace

void xSetColour(int16_t colour) {
    gColour = colour;
}
int16_t xGetColour() {
    return gColour;
}

void xPlotOn(int32_t target, int32_t x, int32_t y, int16_t colour) {
    onTarget(target, x, y, 1, 1, [&](uint8_t* p, int32_t) { *p = static_cast<uint8_t>(colour); });
}
void xPlot(int32_t x, int32_t y, int16_t colour) {
    xPlotOn(0, x, y, colour);
}

void xLineOn(int32_t target, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t colour) {
    const auto c = static_cast<uint8_t>(colour);
    if (x1 == x2 && y1 == y2) return xPlotOn(target, x1, y1, colour);
    if (x1 == x2) {
        // Both end points belong to the line, hence the 1 added: rows 3 to 7 make 5 pixels.
        const int32_t top = std::min(y1, y2), len = std::abs(y2 - y1) + 1;
        return onTarget(target, x1, top, 1, len, [&](uint8_t* p, int32_t pitch) {
            for (int32_t k = 0; k < len; ++k) p[static_cast<intptr_t>(k) * pitch] = c;
        });
    }
    if (y1 == y2) {
        const int32_t left = std::min(x1, x2), len = std::abs(x2 - x1) + 1;
        return onTarget(target, left, y1, len, 1, [&](uint8_t* p, int32_t) { std::memset(p, c, len); });
    }
    // Left end first, so both directions draw the same pixels.
    if (x1 > x2) std::swap(x1, x2), std::swap(y1, y2);
    const int32_t dx = x2 - x1, ady = std::abs(y2 - y1), sy = y2 > y1 ? 1 : -1;
    const int32_t top = std::min(y1, y2);
    onTarget(target, x1, top, dx + 1, ady + 1, [&](uint8_t* p, int32_t pitch) {
        // Pixel k steps one along the long axis and floor(k (short + 1) / (long + 1)) along the other.
        const int32_t longLen = std::max(dx, ady), shortLen = std::min(dx, ady);
        // The row of the left end inside the rectangle: 0 when the line goes down, ady when it
        // goes up.
        const int32_t startRow = y1 - top;
        int32_t minor = 0, acc = 0;
        for (int32_t k = 0; k <= longLen; ++k) {
            const int32_t col = dx >= ady ? k : minor;
            const int32_t row = dx >= ady ? minor : k;
            p[static_cast<intptr_t>(startRow + sy * row) * pitch + col] = c;
            // Spreads the pixels evenly: for dx 5 and ady 2, acc grows by 3 and wraps at 6, so
            // columns 0-1, 2-3 and 4-5 fall on rows 0, 1 and 2. The last pixel always lands on the
            // end point, so the line stays inside the rectangle.
            acc += shortLen + 1;
            while (acc >= longLen + 1) acc -= longLen + 1, ++minor;
        }
    });
}

void xLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t colour) {
    xLineOn(0, x1, y1, x2, y2, colour);
}
void xLineOnCurrent(int32_t target, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    xLineOn(target, x1, y1, x2, y2, gColour);
}

void xBevelOn(int32_t target, int32_t x, int32_t y, int32_t w, int32_t h, int16_t light, int16_t dark) {
    if (w <= 0 || h <= 0) return;
    xLineOn(target, x, y, x + w - 1, y, light);
    xLineOn(target, x, y, x, y + h - 1, light);
    // The dark sides come last and so own the top right and bottom left corners, which the light
    // lines also touched.
    xLineOn(target, x + w - 1, y, x + w - 1, y + h - 1, dark);
    xLineOn(target, x, y + h - 1, x + w - 1, y + h - 1, dark);
}
void xBevel(int32_t x, int32_t y, int32_t w, int32_t h, int16_t light, int16_t dark) {
    xBevelOn(0, x, y, w, h, light, dark);
}

void xRectOn(int32_t target, int32_t x, int32_t y, int32_t w, int32_t h, int16_t colour) {
    xBevelOn(target, x, y, w, h, colour, colour);
}
void xRect(int32_t x, int32_t y, int32_t w, int32_t h, int16_t colour) {
    xRectOn(0, x, y, w, h, colour);
}

void xFillOn(int32_t target, int32_t x, int32_t y, int32_t w, int32_t h, int16_t colour) {
    onTarget(target, x, y, w, h, [&](uint8_t* p, int32_t pitch) {
        // Goes row by row, since the pitch may be larger than the width. Only the low byte of the
        // colour is used.
        for (int32_t r = 0; r < h; ++r) std::memset(p + static_cast<intptr_t>(r) * pitch, colour & 0xFF, w);
    });
}
void xFill(int32_t x, int32_t y, int32_t w, int32_t h, int16_t colour) {
    xFillOn(0, x, y, w, h, colour);
}
void xFillOnCurrent(int32_t target, int32_t x, int32_t y, int32_t w, int32_t h) {
    xFillOn(target, x, y, w, h, gColour);
}
void xFillRect(const xcRect& c, int16_t colour) {
    // The corners are inclusive: left 10 and right 19 fill 10 columns.
    xFillOn(0, c.left, c.top, c.right - c.left + 1, c.bottom - c.top + 1, colour);
}
void xFillRectCurrent(const xcRect& corners) {
    xFillRect(corners, gColour);
}
