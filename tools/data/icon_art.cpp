// The program's window icon (ART\ICON148.BMP, 32 x 32): a red shield with a gold rim and a gold
// crown, lit from the top left. The shell hands it to the window.
#include <cmath>

#include "tools/data/art_canvas.h"
#include "tools/data/data_step.h"

namespace dv3data {
namespace {

constexpr int kSize = 32;
constexpr Rgb8 kField{0xb8, 0x20, 0x18};
constexpr Rgb8 kGold{0xc8, 0x98, 0x20};

// Half the shield's width at row y: straight sides down to row 16, then a curve to the point.
double halfWidth(int y) {
    if (y < 4 || y > 29) return -1;
    if (y <= 16) return 12;
    const double t = (y - 16) / 13.0;
    return 12 * std::sqrt(1 - t * t);
}

bool inShield(int x, int y, double inset) {
    const double h = halfWidth(y) - inset;
    return h > 0 && std::fabs(x + 0.5 - kSize / 2.0) <= h && y >= 4 + inset;
}

} // namespace

bool buildProgramIcon(const DataContext& ctx) {
    const ArtPalette pal(ctx.out);
    Canvas c(pal, kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            if (!inShield(x, y, 0)) continue;
            // Lit from the top left: lighter there, darker to the lower right.
            const int light = 125 - (x + y) * 45 / (2 * kSize);
            c.put(x, y, inShield(x, y, 2) ? shade(kField, light) : shade(kGold, light + 10));
        }
    // The crown: a band with three points, each tipped with a bright dot.
    c.fill(10, 15, 12, 3, kGold);
    c.polygon({{10, 15}, {10, 9}, {13, 13}}, kGold);
    c.polygon({{13, 15}, {16, 8}, {19, 15}}, kGold);
    c.polygon({{22, 15}, {22, 9}, {19, 13}}, kGold);
    for (const int px : {10, 16, 22}) c.put(px - (px == 22 ? 1 : 0), px == 16 ? 8 : 9, shade(kGold, 160));
    c.fill(10, 18, 12, 1, shade(kGold, 55));
    // A sword under the crown, point down.
    c.fill(15, 19, 2, 8, shade(kGold, 150));
    c.fill(13, 19, 6, 1, shade(kGold, 90));
    c.outline(0, 0, kSize, kSize, shade(kField, 30));
    return c.save(ctx.out / "ART" / "ICON148.BMP");
}

} // namespace dv3data
