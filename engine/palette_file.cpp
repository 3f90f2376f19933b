/*
 * Converts between a palette file's bytes and its tables, and derives the shadow and dim tables
 * from a set of colours. Parsing and encoding share one layout: colours, shadow, dim. Computing
 * the tables is a separate step that picks only from the game's entries.
 */
#include "engine/palette_file.h"

#include <cstring>

#include "engine/palette.h"

bool xParsePaletteFile(const uint8_t* data, size_t size, xcPaletteFile& out) {
    // The data may stop after the colours or after the shadow table, but not inside a table; out
    // is untouched on refusal.
    if (size < kPaletteColourBytes) return false;
    if (size > kPaletteColourBytes && size < kPaletteColourBytes + 256) return false;
    if (size > kPaletteColourBytes + 256 && size < kPaletteFileSize) return false;
    std::memcpy(out.byColours, data, kPaletteColourBytes);
    if (size > kPaletteColourBytes)
        std::memcpy(out.byShadow, data + kPaletteColourBytes, 256);
    else
        std::memset(out.byShadow, 10, 256);
    if (size > kPaletteColourBytes + 256)
        std::memcpy(out.byDim, data + kPaletteColourBytes + 256, 256);
    else
        std::memset(out.byDim, 15, 256);
    return true;
}

std::vector<uint8_t> xEncodePaletteFile(const xcPaletteFile& palette) {
    std::vector<uint8_t> bytes(kPaletteFileSize);
    std::memcpy(bytes.data(), palette.byColours, kPaletteColourBytes);
    std::memcpy(bytes.data() + kPaletteColourBytes, palette.byShadow, 256);
    std::memcpy(bytes.data() + kPaletteColourBytes + 256, palette.byDim, 256);
    return bytes;
}

namespace {
uint8_t nearestGameColour(const uint8_t colours[256][3], int r, int g, int b) {
    int best = 10;
    int32_t bestDistance = INT32_MAX;
    // System entries and the transparent one are never chosen; ties keep the lower index.
    for (int i = 10; i < 246; ++i) {
        if (i == xk_TRANSPARENT) continue;
        int32_t d = xColourDistance(colours[i][0] - r, colours[i][1] - g, colours[i][2] - b);
        if (d < bestDistance) best = i, bestDistance = d;
    }
    return static_cast<uint8_t>(best);
}
} // namespace

void xComputeRemapTables(const uint8_t colours[256][3], uint8_t shadow[256], uint8_t dim[256]) {
    for (int i = 0; i < 256; ++i) {
        const uint8_t* c = colours[i];
        if (i == xk_TRANSPARENT) {
            shadow[i] = dim[i] = xk_TRANSPARENT;
            continue;
        }
        shadow[i] = nearestGameColour(colours, c[0] / 2, c[1] / 2, c[2] / 2);
        // Multiplying before dividing matters in integers: 20 * 5 / 8 gives 12, while 5 / 8 alone
        // is 0.
        dim[i] = nearestGameColour(colours, c[0] * 5 / 8, c[1] * 5 / 8, c[2] * 5 / 8);
    }
}
