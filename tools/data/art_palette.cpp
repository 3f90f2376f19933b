/*
 * Turns the RGB colours that drawing code works in into indices of a 256-entry palette. The
 * constructor fills the table from the game folder's file or with a built-in set, and index() then
 * searches that table for the nearest entry and remembers the answer by packed RGB value. shade
 * and mix derive new colours in integer arithmetic before any matching happens.
 */
#include "tools/data/art_palette.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "engine/palette.h"
#include "engine/palette_file.h"
#include "tools/data/game_output.h"

namespace dv3data {

namespace {
uint8_t clampByte(int v) {
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}
} // namespace

Rgb8 shade(Rgb8 c, int percent) {
    if (percent <= 100)
        return {clampByte(c.r * percent / 100), clampByte(c.g * percent / 100),
                clampByte(c.b * percent / 100)};
    // Above 100 the excess is the share of the distance left to white: at 150 a component of 100
    // becomes 100 + 155 * 50 / 100 = 177, and 200 gives pure white.
    const int up = percent - 100;
    return {clampByte(c.r + (255 - c.r) * up / 100), clampByte(c.g + (255 - c.g) * up / 100),
            clampByte(c.b + (255 - c.b) * up / 100)};
}

Rgb8 mix(Rgb8 a, Rgb8 b, int percent) {
    return {clampByte(a.r + (b.r - a.r) * percent / 100), clampByte(a.g + (b.g - a.g) * percent / 100),
            clampByte(a.b + (b.b - a.b) * percent / 100)};
}

ArtPalette::ArtPalette(const std::filesystem::path& gameFolder) {
    std::vector<uint8_t> bytes;
    xcPaletteFile file;
    if (readGameFile(gameFolder / "DRV3.PAL", bytes) && xParsePaletteFile(bytes.data(), bytes.size(), file)) {
        for (int i = 0; i < 256; ++i)
            colours[i] = {clampByte(file.byColours[i][0] * 4), clampByte(file.byColours[i][1] * 4),
                          clampByte(file.byColours[i][2] * 4)};
        bFromFile = true;
    } else {
        // Stand-in: 10 black, 12-227 a 6 x 6 x 6 cube, 228-245 greys.
        int i = 12;
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    colours[i++] = {clampByte(r * 51), clampByte(g * 51), clampByte(b * 51)};
        for (int k = 0; k < 18; ++k)
            colours[i++] = {clampByte(14 * k + 8), clampByte(14 * k + 8), clampByte(14 * k + 8)};
    }
    // Set after either branch, so magenta replaces whatever the file held at this index.
    colours[kArtTransparent] = {255, 0, 255};
}

uint8_t ArtPalette::index(Rgb8 c) const {
    const uint32_t key = (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    int best = 10;
    int32_t bestDistance = INT32_MAX;
    // The strict comparison below keeps the lowest index on a tie. Entries outside 10-245 are not
    // candidates, even when one matches exactly.
    for (int i = 10; i <= 245; ++i) {
        if (i == kArtTransparent) continue;
        const int32_t d = xColourDistance(colours[i].r - c.r, colours[i].g - c.g, colours[i].b - c.b);
        if (d < bestDistance) bestDistance = d, best = i;
    }
    cache.emplace(key, static_cast<uint8_t>(best));
    return static_cast<uint8_t>(best);
}

} // namespace dv3data
