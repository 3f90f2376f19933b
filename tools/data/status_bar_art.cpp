// The status bar's pictures (bitmap 1160, ART\STATUSBR): the digits 0-9 (pictures 78-87, 5 x 8 at
// 6-pixel steps), the strength and moves plates (100, 101), the ship icon and the aboard mark (59,
// 60), the slot beyond the stack maximum (195, 48 x 48) and the stack backdrop (930). Their records are in
// data/resources/status_bar.txt; the reading code is mapscreen/status_bar.cpp.
#include "tools/data/art_canvas.h"
#include "tools/data/data_step.h"

namespace dv3data {
namespace {

constexpr Rgb8 kStone{0x70, 0x78, 0x84};
constexpr Rgb8 kWood{0x6c, 0x48, 0x28};
constexpr Rgb8 kGold{0xc0, 0x90, 0x18};
constexpr Rgb8 kInk{0x20, 0x1c, 0x18};
constexpr Rgb8 kSea{0x28, 0x58, 0xa0};
constexpr Rgb8 kSail{0xe8, 0xe0, 0xc8};
constexpr Rgb8 kBar{0x90, 0x20, 0x18};

// Rows of the 5 x 8 digits, the high bit of five the left column.
constexpr uint8_t kGlyphs[10][8] = {
    {0x0e, 0x11, 0x13, 0x15, 0x19, 0x11, 0x11, 0x0e}, {0x04, 0x0c, 0x14, 0x04, 0x04, 0x04, 0x04, 0x1f},
    {0x0e, 0x11, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1f}, {0x1f, 0x02, 0x04, 0x0e, 0x01, 0x01, 0x11, 0x0e},
    {0x02, 0x06, 0x0a, 0x12, 0x1f, 0x02, 0x02, 0x02}, {0x1f, 0x10, 0x1e, 0x01, 0x01, 0x01, 0x11, 0x0e},
    {0x06, 0x08, 0x10, 0x1e, 0x11, 0x11, 0x11, 0x0e}, {0x1f, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08, 0x08},
    {0x0e, 0x11, 0x11, 0x0e, 0x11, 0x11, 0x11, 0x0e}, {0x0e, 0x11, 0x11, 0x11, 0x0f, 0x01, 0x02, 0x0c},
};

void glyph(Canvas& c, int x, int y, int d) {
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 5; ++col)
            if (kGlyphs[d][row] & (0x10 >> col)) c.put(x + col, y + row, row < 4 ? shade(kGold, 135) : kGold);
}

void bevel(Canvas& c, int x, int y, int w, int h, Rgb8 face) {
    c.fill(x, y, w, h, face);
    c.fill(x, y, w, 1, shade(face, 150));
    c.fill(x, y, 1, h, shade(face, 150));
    c.fill(x, y + h - 1, w, 1, shade(face, 45));
    c.fill(x + w - 1, y, 1, h, shade(face, 45));
}

// A small hull with a sail, w x h from (x, y).
void ship(Canvas& c, int x, int y, int w, int h) {
    c.polygon({{x, y + h - 4}, {x + w - 1, y + h - 4}, {x + w - 4, y + h - 1}, {x + 3, y + h - 1}}, kWood);
    c.fill(x + w / 2, y, 1, h - 4, shade(kWood, 60));
    c.polygon({{x + w / 2 + 1, y}, {x + w / 2 + 1, y + h - 5}, {x + w - 2, y + h - 5}}, kSail);
    c.polygon({{x + w / 2 - 1, y + 1}, {x + w / 2 - 1, y + h - 5}, {x + 2, y + h - 5}}, shade(kSail, 85));
}

} // namespace

bool buildStatusBarArt(const DataContext& ctx) {
    const ArtPalette pal(ctx.out);
    Canvas c(pal, 160, 76);
    for (int d = 0; d < 10; ++d) glyph(c, d * 6, 0, d);
    // Plates under the numbers of a slot: strength (14 x 11) at (0, 10), moves (20 x 11) at (16, 10).
    bevel(c, 0, 10, 14, 11, shade(kStone, 55));
    bevel(c, 16, 10, 20, 11, shade(kWood, 70));
    // The ship icon (32 x 10) at (40, 10) and the aboard mark (13 x 13) at (76, 10).
    c.fill(40, 18, 32, 2, kSea);
    ship(c, 44, 10, 24, 9);
    c.disc(82, 16, 6, shade(kSea, 70));
    ship(c, 77, 11, 10, 9);
    c.outline(76, 10, 13, 13, shade(kInk, 100));
    // The slot beyond the stack maximum (48 x 48) at (0, 24): dark sunk stone barred across, unlike
    // the empty slot's faint cross.
    bevel(c, 0, 24, 48, 48, shade(kStone, 30));
    c.fill(2, 26, 44, 44, shade(kStone, 22));
    c.fill(4, 44, 40, 8, shade(kBar, 80));
    c.fill(4, 44, 40, 1, shade(kBar, 130));
    c.fill(4, 51, 40, 1, shade(kBar, 45));
    // The backdrop (90 x 10) at (60, 24): a plate for the group move and the movement icon.
    bevel(c, 60, 24, 90, 10, shade(kWood, 60));
    c.polygon({{63, 26}, {70, 26}, {66, 32}}, shade(kGold, 90));
    return c.save(ctx.out / "ART" / "STATUSBR.BMP");
}

} // namespace dv3data
