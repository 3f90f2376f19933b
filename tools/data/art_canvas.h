// An 8-bit picture being drawn: palette indices, top row first, every pixel transparent at first.
#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "tools/data/art_palette.h"

namespace dv3data {

struct ArtPoint {
    int x, y;
};

class Canvas {
public:
    Canvas(const ArtPalette& palette, int width, int height);

    int width() const { return nWidth; }
    int height() const { return nHeight; }
    const std::vector<uint8_t>& pixels() const { return px; }
    uint8_t at(int x, int y) const;
    const ArtPalette& palette() const { return pal; }

    void put(int x, int y, Rgb8 c);
    void putIndex(int x, int y, uint8_t index);
    void clear(int x, int y, int w, int h); // back to transparent
    void fill(int x, int y, int w, int h, Rgb8 c);
    void frame(int x, int y, int w, int h, Rgb8 c);
    void ellipse(int cx, int cy, int rx, int ry, Rgb8 c);
    void disc(int cx, int cy, int r, Rgb8 c) { ellipse(cx, cy, r, r, c); }
    void line(int x0, int y0, int x1, int y1, int thickness, Rgb8 c);
    void polygon(const std::vector<ArtPoint>& points, Rgb8 c);
    // A dark edge around every drawn pixel of the rectangle that touches a transparent one.
    void outline(int x, int y, int w, int h, Rgb8 c);
    // A digit 0-9 in a 3 x 5 font with its top-left corner at (x, y), `scale` pixels a dot.
    void digit(int x, int y, int d, int scale, Rgb8 c);
    // Copies a rectangle of another canvas; transparent source pixels are skipped.
    void blit(const Canvas& src, int sx, int sy, int w, int h, int dx, int dy);

    // Writes an 8-bit BMP with the palette's colour table; false after printing why.
    bool save(const std::filesystem::path& path) const;

private:
    const ArtPalette& pal;
    int nWidth, nHeight;
    std::vector<uint8_t> px;
};

// A fixed pseudo-random value 0-255 of a position and a seed: texture that never changes between builds.
uint8_t artNoise(int x, int y, int seed);

} // namespace dv3data
