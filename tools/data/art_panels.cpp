/*
 * Draws dialog backgrounds and picture frames from two building blocks, a bevelled edge and a
 * noise-shaded surface. Callers paint the surface first and lay bevels over its rim, since later
 * fills overwrite earlier ones.
 */
#include "tools/data/art_panels.h"

namespace dv3data {

void bevel(Canvas& c, int x, int y, int w, int h, Rgb8 face, int width, bool sunk) {
    const Rgb8 light = shade(face, 150), dark = shade(face, 45);
    for (int i = 0; i < width; ++i) {
        c.fill(x + i, y + i, w - 2 * i, 1, sunk ? dark : light);
        c.fill(x + i, y + i, 1, h - 2 * i, sunk ? dark : light);
        // Drawn after the top and left edges, so the bottom and right colours win the two corners
        // they share.
        c.fill(x + i, y + h - 1 - i, w - 2 * i, 1, sunk ? light : dark);
        c.fill(x + w - 1 - i, y + i, 1, h - 2 * i, sunk ? light : dark);
    }
}

void parchment(Canvas& c, int x, int y, int w, int h, int seed) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            // The noise terms reach 31 and 42, so n is 0-73 and the shade runs from 82 to 106
            // percent.
            const int n = artNoise((x + i) / 3, (y + j) / 3, seed) / 8 +
                          artNoise((x + i) / 11, (y + j) / 11, seed + 3) / 6;
            c.put(x + i, y + j, shade(kParchment, 82 + n / 3));
        }
}

void drawDialogPanel(Canvas& c, int ruleY) {
    const int w = c.width(), h = c.height();
    parchment(c, 0, 0, w, h, 5);
    bevel(c, 0, 0, w, h, kStone, 4);
    bevel(c, 4, 4, w - 8, h - 8, shade(kGold, 80), 1);
    if (ruleY >= 0) c.fill(12, ruleY, w - 24, 1, shade(kGold, 60));
}

void pictureSlot(Canvas& c, int x, int y) {
    bevel(c, x, y, 142, 168, kStone, 3);
    c.fill(x + 3, y + 3, 136, 162, shade(kStone, 60));
    // Its one-pixel edge leaves 128 x 160 free, starting at (7, 4).
    bevel(c, x + 6, y + 3, 130, 162, shade(kParchment, 60), 1, true);
}

bool dialogPanel(const ArtPalette& pal, const std::filesystem::path& out, int w, int h, const char* name) {
    Canvas c(pal, w, h);
    drawDialogPanel(c);
    return c.save(out / name);
}

} // namespace dv3data
