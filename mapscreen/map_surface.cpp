/*
 * Gives the map code borrowed views of loaded 8-bit bitmaps, and the row-by-row copies, shadings
 * and fills made between them. A rectangle copy is first cut down by clipCopy, after which its row
 * loops run without bounds checks. MapKeyedPicture goes another way: it clips nothing and keeps a
 * list of opaque runs from one call to the next, searching again when the picture's bytes differ
 * from its kept copy.
 */
#include "mapscreen/map_surface.h"

#include <algorithm>
#include <cstring>

#include "engine/bitmap_list.h"
#include "engine/palette.h"

// A null bitmap, a failed load (xLoad not 0) or missing pixels gives an empty surface, which the
// painting functions below skip. The surface borrows the pixels, so it must not be used after they
// are unloaded.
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
    // dx - sx is the destination column where source column 0 would land, so it also cuts a source
    // start below 0. With sx = -4, dx = 10, w = 20 and room elsewhere, x0 is 14 and x1 is 30,
    // leaving sx = 0, dx = 14, w = 16.
    const int32_t x0 = std::max({clip.x0, 0, dx, dx - sx});
    const int32_t y0 = std::max({clip.y0, 0, dy, dy - sy});
    const int32_t x1 = std::min({clip.x1, dst.w, dx + w, dx - sx + src.w});
    const int32_t y1 = std::min({clip.y1, dst.h, dy + h, dy - sy + src.h});
    if (x1 <= x0 || y1 <= y0) return false;
    // The source start moves by what was cut from the destination, so this must precede the
    // overwriting of dx and dy.
    sx += x0 - dx;
    sy += y0 - dy;
    dx = x0;
    dy = y0;
    w = x1 - x0;
    h = y1 - y0;
    return true;
}

// A row of a colour-keyed copy, sixteen pixels a step: a byte mask of the transparent ones. Most
// steps of a sprite or a frame piece are wholly opaque (a plain copy) or wholly transparent (none).
// A wide row (a frame's band) is first copied plainly up to its first transparent pixel.
void keyedRow(const uint8_t* s, uint8_t* d, int32_t w) {
    using Pixels = uint8_t __attribute__((vector_size(16)));
    constexpr Pixels kKey = Pixels{} + uint8_t{xk_TRANSPARENT};
    constexpr int32_t kWideRow = 128;
    int32_t c = 0;
    if (w >= kWideRow) {
        const void* key = std::memchr(s, xk_TRANSPARENT, static_cast<size_t>(w));
        c = key ? static_cast<int32_t>(static_cast<const uint8_t*>(key) - s) : w;
        std::memcpy(d, s, static_cast<size_t>(c));
    }
    for (; c + 16 <= w; c += 16) {
        Pixels sv, dv;
        std::memcpy(&sv, s + c, 16);
        const Pixels key = reinterpret_cast<Pixels>(sv == kKey); // 0xFF where transparent
        uint64_t half[2];
        std::memcpy(half, &key, 16);
        if ((half[0] | half[1]) == 0) {
            std::memcpy(d + c, &sv, 16);
            continue;
        }
        if ((half[0] & half[1]) == ~0ull) continue;
        std::memcpy(&dv, d + c, 16);
        dv = (dv & key) | (sv & ~key);
        std::memcpy(d + c, &dv, 16);
    }
    // The last 0 to 15 pixels go one by one, so nothing beyond w is read or written.
    for (; c < w; ++c)
        if (s[c] != xk_TRANSPARENT) d[c] = s[c];
}

} // namespace

void mapCopy(const MapSurface& src, int32_t sx, int32_t sy, int32_t w, int32_t h, const MapSurface& dst,
             int32_t dx, int32_t dy, const MapClip& clip, MapCopy mode) {
    if (!clipCopy(src, sx, sy, w, h, dst, dx, dy, clip)) return;
    // Shadow and Dim look up the source pixel, whereas mapShadowUnderMask looks up the
    // destination's own. Opaque also has a null table, so the loop must test for it before testing
    // the table.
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
    // An empty or inverted rectangle paints nothing; the width test keeps a negative difference
    // from becoming a huge size in memset.
    for (int32_t y = y0; y < y1; ++y)
        if (x1 > x0)
            std::memset(dst.px + static_cast<intptr_t>(y) * dst.pitch + x0, colour,
                        static_cast<size_t>(x1 - x0));
}

// Keeps all pitch bytes of the rows for later comparison and splits each row into opaque
// stretches. With T transparent, the row T T 5 6 T 7 gives runs at x 2, length 2, and x 5, length
// 1.
void MapKeyedPicture::findRuns(const MapSurface& src) {
    w = src.w, h = src.h, pitch = src.pitch;
    pixels.assign(src.px, src.px + static_cast<std::ptrdiff_t>(pitch) * h);
    runs.clear();
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* row = src.px + static_cast<std::ptrdiff_t>(y) * pitch;
        for (int32_t x = 0; x < w;) {
            if (row[x] == xk_TRANSPARENT) {
                ++x;
                continue;
            }
            const int32_t x0 = x;
            while (x < w && row[x] != xk_TRANSPARENT) ++x;
            runs.push_back({y, x0, x - x0});
        }
    }
}

void MapKeyedPicture::copy(const MapSurface& src, const MapSurface& dst, int32_t dx, int32_t dy) {
    if (!src || !dst) return;
    const std::size_t bytes = static_cast<std::size_t>(src.pitch) * static_cast<std::size_t>(src.h);
    // The size and pitch tests come first so that memcmp stays within the kept copy. Before the
    // first picture the kept size is 0, which forces a search.
    if (src.w != w || src.h != h || src.pitch != pitch || std::memcmp(src.px, pixels.data(), bytes) != 0)
        findRuns(src);
    uint8_t* base = dst.px + static_cast<std::ptrdiff_t>(dy) * dst.pitch + dx;
    for (const Run& r : runs) {
        const uint8_t* s = src.px + static_cast<std::ptrdiff_t>(r.row) * pitch + r.x;
        uint8_t* d = base + static_cast<std::ptrdiff_t>(r.row) * dst.pitch + r.x;
        // For length 11 the words cover bytes 0-7 and 3-10; from 8 to 16 they leave no gap and
        // stay inside the run.
        if (r.len >= 8 && r.len <= 16) {
            // A side's short run: two overlapping words.
            uint64_t head, tail;
            std::memcpy(&head, s, 8);
            std::memcpy(&tail, s + r.len - 8, 8);
            std::memcpy(d, &head, 8);
            std::memcpy(d + r.len - 8, &tail, 8);
        } else {
            std::memcpy(d, s, static_cast<std::size_t>(r.len));
        }
    }
}
