/*
 * Paints pictures in memory as one palette index per pixel, then saves them as 8-bit BMP files.
 * Colours are turned into indices through the canvas's palette, and the shapes end in putIndex,
 * which drops pixels outside the canvas, so callers may let a shape overhang. kArtTransparent
 * marks pixels not yet drawn, which outline and blit rely on.
 */
#include "tools/data/art_canvas.h"

#include <algorithm>
#include <cstdlib>

#include "platform/bmp_writer.h"
#include "tools/data/game_output.h"

namespace dv3data {

Canvas::Canvas(const ArtPalette& palette, int width, int height)
    : pal(palette), nWidth(width), nHeight(height), px(static_cast<size_t>(width) * height, kArtTransparent) {
}

// Outside the canvas reads as transparent, so a blit from beyond the source's edge copies nothing
// there.
uint8_t Canvas::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= nWidth || y >= nHeight) return kArtTransparent;
    return px[static_cast<size_t>(y) * nWidth + x];
}

void Canvas::putIndex(int x, int y, uint8_t index) {
    if (x < 0 || y < 0 || x >= nWidth || y >= nHeight) return;
    px[static_cast<size_t>(y) * nWidth + x] = index;
}

void Canvas::put(int x, int y, Rgb8 c) {
    putIndex(x, y, pal.index(c));
}

// Goes through putIndex because transparent is an index, not a colour the palette could look up.
void Canvas::clear(int x, int y, int w, int h) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) putIndex(i, j, kArtTransparent);
}

void Canvas::fill(int x, int y, int w, int h, Rgb8 c) {
    const uint8_t k = pal.index(c);
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) putIndex(i, j, k);
}

void Canvas::frame(int x, int y, int w, int h, Rgb8 c) {
    fill(x, y, w, 1, c);
    fill(x, y + h - 1, w, 1, c);
    fill(x, y, 1, h, c);
    fill(x + w - 1, y, 1, h, c);
}

// Compares whole numbers, with the ellipse equation multiplied out by both squared radii. Both
// ends count: rx 9 and ry 6 give 19 columns and 13 rows, the top one a single pixel.
void Canvas::ellipse(int cx, int cy, int rx, int ry, Rgb8 c) {
    if (rx <= 0 || ry <= 0) return;
    const uint8_t k = pal.index(c);
    for (int j = -ry; j <= ry; ++j)
        for (int i = -rx; i <= rx; ++i)
            if (static_cast<long>(i) * i * ry * ry + static_cast<long>(j) * j * rx * rx <=
                static_cast<long>(rx) * rx * ry * ry)
                putIndex(cx + i, cy + j, k);
}

// Steps along the longer axis, so the line has no gaps, and stamps a square at each step.
// Thickness 3 covers -1 to 1, thickness 2 covers -1 to 0. Equal end points give no steps and one
// stamp, without dividing by zero.
void Canvas::line(int x0, int y0, int x1, int y1, int thickness, Rgb8 c) {
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    const int r = thickness / 2;
    const uint8_t k = pal.index(c);
    for (int s = 0; s <= steps; ++s) {
        const int x = steps ? x0 + (x1 - x0) * s / steps : x0;
        const int y = steps ? y0 + (y1 - y0) * s / steps : y0;
        for (int j = -r; j <= r - (thickness % 2 == 0); ++j)
            for (int i = -r; i <= r - (thickness % 2 == 0); ++i) putIndex(x + i, y + j, k);
    }
}

// Fills row by row between pairs of edge crossings; the last point joins the first.
void Canvas::polygon(const std::vector<ArtPoint>& points, Rgb8 c) {
    if (points.size() < 3) return;
    const uint8_t k = pal.index(c);
    int top = points[0].y, bottom = points[0].y;
    for (const auto& p : points) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    for (int y = top; y <= bottom; ++y) {
        std::vector<int> xs;
        for (size_t i = 0; i < points.size(); ++i) {
            const ArtPoint a = points[i], b = points[(i + 1) % points.size()];
            // An edge counts from its upper end up to, but not including, its lower end. For
            // (0,0), (4,4), (0,8), row 4 meets the corner once and the left edge once, giving the
            // pair 0 and 4. Level edges never count, which also keeps the divisor from being zero.
            if ((a.y <= y && b.y > y) || (b.y <= y && a.y > y))
                xs.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            for (int x = xs[i]; x <= xs[i + 1]; ++x) putIndex(x, y, k);
    }
}

// Colours the transparent pixels beside drawn ones. They are collected first and painted
// afterwards; painted at once, each would count as drawn and the outline would spread.
void Canvas::outline(int x, int y, int w, int h, Rgb8 c) {
    const uint8_t k = pal.index(c);
    std::vector<ArtPoint> edge;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) {
            if (at(i, j) != kArtTransparent) continue;
            // Neighbours count only inside the rectangle, so pictures side by side on a sheet do
            // not outline each other.
            const bool nextToDrawn = (i > x && at(i - 1, j) != kArtTransparent) ||
                                     (i + 1 < x + w && at(i + 1, j) != kArtTransparent) ||
                                     (j > y && at(i, j - 1) != kArtTransparent) ||
                                     (j + 1 < y + h && at(i, j + 1) != kArtTransparent);
            if (nextToDrawn) edge.push_back({i, j});
        }
    for (const auto& p : edge) putIndex(p.x, p.y, k);
}

// Each font bit becomes a block of scale x scale pixels, so scale 2 gives a 6 x 10 digit. A row of
// 5 (binary 101) sets the left and right blocks.
void Canvas::digit(int x, int y, int d, int scale, Rgb8 c) {
    // Rows of the 3 x 5 digits, three bits each, the high bit on the left.
    static constexpr uint8_t kFont[10][5] = {
        {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 3, 1, 7}, {5, 5, 7, 1, 1},
        {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 2, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};
    if (d < 0 || d > 9) return;
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 3; ++col)
            if (kFont[d][row] & (4 >> col)) fill(x + col * scale, y + row * scale, scale, scale, c);
}

// Copies indices, not colours, so both canvases need the same palette. Transparent source pixels
// leave the target as it is.
void Canvas::blit(const Canvas& src, int sx, int sy, int w, int h, int dx, int dy) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const uint8_t k = src.at(sx + i, sy + j);
            if (k != kArtTransparent) putIndex(dx + i, dy + j, k);
        }
}

bool Canvas::save(const std::filesystem::path& path) const {
    return writeGameFile(path, platform::encodeBmp8(px.data(), nWidth, nWidth, nHeight, pal.table()));
}

// A hash, not a random generator: the same position and seed give the same value from 0 to 255, so
// pictures come out alike on every run. Unsigned arithmetic makes the overflow well defined, also
// for negative positions.
uint8_t artNoise(int x, int y, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<uint8_t>((h ^ (h >> 16)) & 0xFF);
}

} // namespace dv3data
