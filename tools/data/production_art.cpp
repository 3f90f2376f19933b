// The pictures of the production screen: its panel (ART\PRODDLG), the small side shields the
// event log and the reports share (ART\SHIELDSM, pictures 105-113), and the icons of the new
// army's figures (ART\PRODICON: strength, hits, moves, upkeep). Their records are in
// data/resources/production.txt.
#include "tools/data/art_panels.h"
#include "tools/data/art_units.h"
#include "tools/data/data_step.h"

namespace dv3data {
namespace {

constexpr int kShieldW = 16, kShieldH = 14, kIcon = 16;
constexpr Rgb8 kSteel{0xb8, 0xbc, 0xc4};
constexpr Rgb8 kLeather{0x8a, 0x5a, 0x2c};
constexpr Rgb8 kHeart{0xc8, 0x20, 0x20};

bool smallShields(const ArtPalette& pal, const std::filesystem::path& out) {
    Canvas c(pal, 9 * kShieldW, kShieldH);
    for (int s = 0; s < 9; ++s) {
        const int x = s * kShieldW;
        const Rgb8 f = sideColour(s);
        c.polygon({{x + 1, 1}, {x + 14, 1}, {x + 14, 7}, {x + 8, 13}, {x + 7, 13}, {x + 1, 7}}, shade(f, 80));
        c.polygon({{x + 1, 1}, {x + 7, 1}, {x + 7, 12}, {x + 1, 7}}, shade(f, 120)); // lit from the top left
        c.fill(x + 2, 4, 12, 2, kGold);
        c.outline(x, 0, kShieldW, kShieldH, shade(f, 30));
    }
    return c.save(out / "SHIELDSM.BMP");
}

void sword(Canvas& c, int x) {
    c.line(x + 3, 12, x + 12, 3, 2, kSteel);
    c.line(x + 4, 13, x + 13, 4, 1, shade(kSteel, 60));
    c.line(x + 2, 9, x + 6, 13, 2, kGold);
    c.fill(x + 1, 13, 3, 2, kLeather);
}

void heart(Canvas& c, int x) {
    c.disc(x + 5, 6, 3, kHeart);
    c.disc(x + 10, 6, 3, kHeart);
    c.polygon({{x + 2, 7}, {x + 13, 7}, {x + 8, 14}, {x + 7, 14}}, kHeart);
    c.disc(x + 5, 5, 1, shade(kHeart, 150));
}

void boot(Canvas& c, int x) {
    c.fill(x + 4, 2, 5, 9, kLeather);
    c.fill(x + 4, 10, 10, 4, kLeather);
    c.fill(x + 4, 2, 2, 12, shade(kLeather, 130));
    c.line(x + 2, 6, x + 1, 6, 1, kSteel); // a spur
}

void coin(Canvas& c, int x) {
    c.disc(x + 8, 8, 6, shade(kGold, 80));
    c.disc(x + 7, 7, 5, kGold);
    c.fill(x + 6, 5, 3, 5, shade(kGold, 60));
}

bool figureIcons(const ArtPalette& pal, const std::filesystem::path& out) {
    Canvas c(pal, 4 * kIcon, kIcon);
    sword(c, 0);
    heart(c, kIcon);
    boot(c, 2 * kIcon);
    coin(c, 3 * kIcon);
    for (int k = 0; k < 4; ++k) c.outline(k * kIcon, 0, kIcon, kIcon, shade(kStone, 25));
    return c.save(out / "PRODICON.BMP");
}

} // namespace

bool buildProductionArt(const DataContext& ctx) {
    const ArtPalette pal(ctx.out);
    const std::filesystem::path art = ctx.out / "ART";
    return dialogPanel(pal, art, 640, 420, "PRODDLG.BMP") && smallShields(pal, art) && figureIcons(pal, art);
}

} // namespace dv3data
