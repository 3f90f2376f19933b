/*
 * Paints one text as a series of passes, each the same string shifted by up to a pixel in one of
 * three colours. xDrawText settles the position from the alignment, then the paint lambda runs the
 * passes of passesOf on a locked bitmap or on a claimed part of the screen. Subtracting the
 * surface's origin lets both share one set of coordinates.
 */
#include "engine/text_draw.h"

#include <algorithm>
#include <string_view>

#include "engine/bitmap.h"
#include "engine/font.h"
#include "engine/screen.h"
#include "platform/font_raster.h"

namespace {

struct Pass {
    int dx, dy;
    int colour; // 0 the text colour, 1 and 2 the outline colours
};

// The passes of each style, in drawing order; the text itself comes last.
std::basic_string_view<Pass> passesOf(uint16_t style) {
    // The tables are static because the returned view only points at them.
    static constexpr Pass kShadow[] = {{1, 1, 1}, {0, 0, 0}};
    static constexpr Pass kShadowUp[] = {{-1, -1, 1}, {0, 0, 0}};
    static constexpr Pass kEmbossed[] = {{-1, -1, 1}, {0, -1, 1}, {0, 1, 2}, {1, 1, 2}, {0, 0, 0}};
    static constexpr Pass kPlain[] = {{0, 0, 0}};
    switch (style) {
    case xk_STYLE_SHADOW:
        return {kShadow, 2};
    case xk_STYLE_SHADOWUP:
        return {kShadowUp, 2};
    case xk_STYLE_EMBOSSED:
        return {kEmbossed, 5};
    default:
        return {kPlain, 1};
    }
}

} // namespace

void xDrawText(const platform::FontRaster* font, int32_t x, int32_t y, const char* text, int16_t colour,
               int16_t outline1, int16_t outline2, uint16_t style, int16_t alignment, xcBmap* bitmap) {
    if (!font || !text || !*text || !gScreen) return;
    const std::string_view s(text);
    if (!bitmap) xToScreen(&x, &y);
    const int32_t w = font->textWidth(s), h = font->cellHeight();
    // An odd width rounds down: 51 pixels move x left by 25.
    if (alignment == xk_ALIGN_CENTRE)
        x -= w / 2;
    else if (alignment == xk_ALIGN_RIGHT)
        x -= w;
    const uint8_t colours[3] = {static_cast<uint8_t>(colour), static_cast<uint8_t>(outline1),
                                static_cast<uint8_t>(outline2)};
    // Surface origin (ox, oy) in the coordinates of x and y.
    auto paint = [&](const platform::Surface8& surface, int32_t ox, int32_t oy) {
        for (const Pass& p : passesOf(style))
            font->draw(surface, x + p.dx - ox, y + p.dy - oy, s, colours[p.colour]);
    };
    if (bitmap) {
        int32_t pitch = 0;
        // A failed lock returns without xUnlock; a successful one must reach it below.
        uint8_t* bits = bitmap->xIsLoaded() ? bitmap->xLock(&pitch, nullptr, nullptr) : nullptr;
        if (!bits) return;
        paint({bits, pitch, bitmap->nWidth, bitmap->nHeight}, 0, 0);
        bitmap->xUnlock();
        return;
    }
    // The text's rect with a pixel around it for the outlines, on the screen.
    const int32_t left = std::max(x - 1, 0), top = std::max(y - 1, 0);
    // Right and bottom are exclusive. With x = 10 and w = 20 the outlines reach columns 9 and 30,
    // so left is 9, right is 31 and the area is 22 wide.
    const int32_t right = std::min(x + w + 1, gScreen->xGetWidth());
    const int32_t bottom = std::min(y + h + 1, gScreen->xGetHeight());
    if (right <= left || bottom <= top) return;
    xcScreenAccess access(left, top, right - left, bottom - top);
    if (!access) return;
    // The surface begins at (left, top), so in that example the text starts at its column 1.
    paint({access.xRow(0), access.xPitch(), right - left, bottom - top}, left, top);
}
