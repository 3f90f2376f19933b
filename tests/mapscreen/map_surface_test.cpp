// The map's colour-keyed copies against a pixel-by-pixel reference.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/palette.h"
#include "mapscreen/map_surface.h"

namespace {

constexpr uint8_t kKey = xk_TRANSPARENT;

struct Pixels {
    int32_t w, h, pitch;
    std::vector<uint8_t> px;
    Pixels(int32_t width, int32_t height, uint8_t fill)
        : w(width), h(height), pitch((width + 3) & ~3),
          px(static_cast<size_t>(pitch) * static_cast<size_t>(height), fill) {}
    MapSurface surface() { return {px.data(), pitch, w, h}; }
    uint8_t& at(int32_t x, int32_t y) {
        return px[static_cast<size_t>(y) * static_cast<size_t>(pitch) + static_cast<size_t>(x)];
    }
};

// Rows of every kind a keyed copy meets: wholly opaque, wholly open, long runs of either, short
// runs, lone pixels of each across the sixteen-pixel steps.
Pixels picture(int32_t w, int32_t h) {
    Pixels p(w, h, kKey);
    uint32_t seed = 7;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            const bool opaque = y % 6 == 0   ? true
                                : y % 6 == 1 ? false
                                : y % 6 == 2 ? (x / 37) % 2 == 0
                                : y % 6 == 3 ? (x + y) % 5 < 3
                                : y % 6 == 4 ? x == y % w || x == w - 1
                                             : ((seed >> 16) & 3) != 0;
            p.at(x, y) = opaque ? static_cast<uint8_t>(20 + (seed >> 24) % 200) : kKey;
        }
    return p;
}

// What a keyed copy of the whole of src to (dx, dy) must leave.
Pixels expected(Pixels src, const Pixels& before, int32_t dx, int32_t dy) {
    Pixels out = before;
    for (int32_t y = 0; y < src.h; ++y)
        for (int32_t x = 0; x < src.w; ++x)
            if (src.at(x, y) != kKey) out.at(dx + x, dy + y) = src.at(x, y);
    return out;
}

TEST(MapSurfaceTest, KeyedCopiesMatchThePixelRule) {
    for (const int32_t w : {1, 7, 15, 16, 17, 33, 48, 127, 128, 129, 300, 816}) {
        Pixels src = picture(w, 12);
        Pixels dst(w + 9, 15, 3);
        const Pixels want = expected(src, dst, 5, 2);
        mapCopy(src.surface(), 0, 0, w, 12, dst.surface(), 5, 2, {0, 0, dst.w, dst.h}, MapCopy::Keyed);
        EXPECT_EQ(dst.px, want.px) << "width " << w;

        Pixels again(w + 9, 15, 3);
        MapKeyedPicture whole;
        whole.copy(src.surface(), again.surface(), 5, 2);
        EXPECT_EQ(again.px, want.px) << "width " << w;
    }
}

TEST(MapSurfaceTest, AKeyedPictureFollowsItsPixelsWhenTheyChange) {
    Pixels src = picture(40, 8);
    MapKeyedPicture whole;
    Pixels first(40, 8, 3);
    whole.copy(src.surface(), first.surface(), 0, 0);
    // An opaque pixel opens, an open one fills and a wholly open row fills in part.
    src.at(0, 0) = kKey;
    src.at(3, 1) = 99;
    src.at(20, 1) = 98;
    src.at(39, 2) = src.at(39, 2) == kKey ? 97 : kKey;
    Pixels dst(40, 8, 3);
    const Pixels want = expected(src, dst, 0, 0);
    whole.copy(src.surface(), dst.surface(), 0, 0);
    EXPECT_EQ(dst.px, want.px);
}

} // namespace
