// The turn marker of the reports' graphs and turn strips (bitmap 121): a gold tab 24 x 16 at
// (128, 96) whose point touches the axis above it, with room below the point for the turn's number.
#include "tools/data/art_canvas.h"
#include "tools/data/art_panels.h"
#include "tools/data/engine_steps.h"

namespace dv3data {

namespace {

// The kinds of mana (pictures 160-162): black, grey and white orbs of 24 x 24, side by side.
bool buildManaKindArt(const ArtPalette& palette, const std::filesystem::path& out) {
    const Rgb8 kinds[3] = {{0x30, 0x28, 0x40}, {0x90, 0x90, 0x98}, {0xf0, 0xf0, 0xe8}};
    Canvas c(palette, 72, 24);
    for (int k = 0; k < 3; ++k) {
        c.disc(24 * k + 12, 12, 10, shade(kinds[k], 40));
        c.disc(24 * k + 12, 12, 9, kinds[k]);
        c.disc(24 * k + 9, 9, 3, shade(kinds[k], 150)); // the shine, lit from the top left
    }
    return c.save(out / "MANAKIND.BMP");
}

} // namespace

bool buildReportArt(const ArtPalette& palette, const std::filesystem::path& out) {
    constexpr int kX = 128, kY = 96, kW = 24, kH = 16;
    constexpr Rgb8 kGold{0xd8, 0xa8, 0x38};
    Canvas c(palette, kX + kW, kY + kH);
    c.polygon({{kX + 12, kY}, {kX + 17, kY + 4}, {kX + 7, kY + 4}}, shade(kGold, 110));
    c.fill(kX + 1, kY + 4, kW - 2, kH - 5, kGold);
    c.fill(kX + 1, kY + 4, kW - 2, 1, shade(kGold, 130)); // lit from the top left
    c.fill(kX + 1, kY + 4, 1, kH - 5, shade(kGold, 120));
    c.fill(kX + kW - 2, kY + 5, 1, kH - 6, shade(kGold, 75));
    c.fill(kX + 2, kY + kH - 2, kW - 3, 1, shade(kGold, 75));
    c.outline(kX, kY, kW, kH, shade(kGold, 35));
    return c.save(out / "REPMARK.BMP") && buildManaKindArt(palette, out);
}

} // namespace dv3data
