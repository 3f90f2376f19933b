#include "mapscreen/map_surface.h"

#include <algorithm>
#include <cstring>

#include "engine/bitmap_list.h"
#include "engine/palette.h"

MapSurface mapSurfaceOf(xcBmap* bitmap) {
    if (!bitmap || bitmap->xLoad(0) != 0 || !bitmap->xPixels()) return {};
    return {const_cast<uint8_t*>(bitmap->xPixels()), bitmap->xPitch(), bitmap->nWidth, bitmap->nHeight};
}

MapSurface mapSurfaceOf(int32_t id) {
    return mapSurfaceOf(gBmapList.xFind(id));
}

namespace {

// Clips the copy to the clip rectangle, the destination and the source; false when nothing is left.
bool clipCopy(const MapSurface& src, int32_t& sx, int32_t& sy, int32_t& w, int32_t& h, const MapSurface& dst,
              int32_t& dx, int32_t& dy, const MapClip& clip) {
    if (!src || !dst) return false;
    const int32_t x0 = std::max({clip.x0, 0, dx, dx - sx});
    const int32_t y0 = std::max({clip.y0, 0, dy, dy - sy});
    const int32_t x1 = std::min({clip.x1, dst.w, dx + w, dx - sx + src.w});
    const int32_t y1 = std::min({clip.y1, dst.h, dy + h, dy - sy + src.h});
    if (x1 <= x0 || y1 <= y0) return false;
    sx += x0 - dx;
    sy += y0 - dy;
    dx = x0;
    dy = y0;
    w = x1 - x0;
    h = y1 - y0;
    return true;
}

// A row of a colour-keyed copy, eight pixels a step: a byte-exact mask of the transparent ones.
void keyedRow(const uint8_t* s, uint8_t* d, int32_t w) {
    constexpr uint64_t kKey = 0x0101010101010101ull * xk_TRANSPARENT;
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    int32_t c = 0;
    for (; c + 8 <= w; c += 8) {
        uint64_t sv, dv;
        std::memcpy(&sv, s + c, 8);
        const uint64_t x = sv ^ kKey; // zero bytes where the source is transparent
        const uint64_t high = ~(((x & kLow7) + kLow7) | x | kLow7);
        if (!high) {
            std::memcpy(d + c, &sv, 8);
            continue;
        }
        if (sv == kKey) continue;
        const uint64_t keep = (high >> 7) * 0xFF;
        std::memcpy(&dv, d + c, 8);
        dv = (dv & keep) | (sv & ~keep);
        std::memcpy(d + c, &dv, 8);
    }
    for (; c < w; ++c)
        if (s[c] != xk_TRANSPARENT) d[c] = s[c];
}

} // namespace

void mapCopy(const MapSurface& src, int32_t sx, int32_t sy, int32_t w, int32_t h, const MapSurface& dst,
             int32_t dx, int32_t dy, const MapClip& clip, MapCopy mode) {
    if (!clipCopy(src, sx, sy, w, h, dst, dx, dy, clip)) return;
    const uint8_t* table = mode == MapCopy::Shadow ? gPalette.xShadowTable()
                           : mode == MapCopy::Dim  ? gPalette.xDimTable()
                                                   : nullptr;
    for (int32_t r = 0; r < h; ++r) {
        const uint8_t* s = src.px + static_cast<intptr_t>(sy + r) * src.pitch + sx;
        uint8_t* d = dst.px + static_cast<intptr_t>(dy + r) * dst.pitch + dx;
        if (mode == MapCopy::Opaque) {
            std::memcpy(d, s, static_cast<size_t>(w));
        } else if (!table) {
            keyedRow(s, d, w);
        } else {
            for (int32_t c = 0; c < w; ++c)
                if (s[c] != xk_TRANSPARENT) d[c] = table[s[c]];
        }
    }
}

void mapShadowUnderMask(const MapSurface& mask, int32_t sx, int32_t sy, int32_t w, int32_t h,
                        const MapSurface& dst, int32_t dx, int32_t dy, const MapClip& clip) {
    if (!clipCopy(mask, sx, sy, w, h, dst, dx, dy, clip)) return;
    const uint8_t* table = gPalette.xShadowTable();
    for (int32_t r = 0; r < h; ++r) {
        const uint8_t* s = mask.px + static_cast<intptr_t>(sy + r) * mask.pitch + sx;
        uint8_t* d = dst.px + static_cast<intptr_t>(dy + r) * dst.pitch + dx;
        for (int32_t c = 0; c < w; ++c)
            if (s[c] != xk_TRANSPARENT) d[c] = table[d[c]];
    }
}

void mapFill(const MapSurface& dst, const MapClip& rect, uint8_t colour) {
    if (!dst) return;
    const int32_t x0 = std::max(rect.x0, 0), y0 = std::max(rect.y0, 0);
    const int32_t x1 = std::min(rect.x1, dst.w), y1 = std::min(rect.y1, dst.h);
    for (int32_t y = y0; y < y1; ++y)
        if (x1 > x0)
            std::memset(dst.px + static_cast<intptr_t>(y) * dst.pitch + x0, colour,
                        static_cast<size_t>(x1 - x0));
}
