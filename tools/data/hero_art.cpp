// The art of the heroes' windows: the pictures of the three kinds of quest (ART\QUESTPIC, three 128 x 160
// cells: an errand's scroll, a hard task's sword and shield, a great deed's crown). Their records are in
// data/resources/heroes.txt.
#include "tools/data/art_panels.h"
#include "tools/data/data_step.h"

namespace dv3data {
namespace {

constexpr Rgb8 kInk{0x5a, 0x3c, 0x20};
constexpr Rgb8 kPaper{0xec, 0xe0, 0xc0};
constexpr Rgb8 kWax{0xb0, 0x18, 0x14};
constexpr Rgb8 kFeather{0xf4, 0xf0, 0xe8};
constexpr Rgb8 kSteel{0xb0, 0xb4, 0xbc};
constexpr Rgb8 kWood{0x80, 0x58, 0x30};
constexpr Rgb8 kShield{0x28, 0x50, 0xa0};
constexpr Rgb8 kVelvet{0x90, 0x14, 0x28};
constexpr Rgb8 kJewel{0x20, 0xa0, 0x50};

void groundShadow(Canvas& c, int cx, int cy, int rx, int ry) {
    c.ellipse(cx + 4, cy + 2, rx, ry, shade(kParchment, 62));
}

// A scroll tied with a red ribbon under its seal, and a quill beside it.
void errandPicture(Canvas& c, int ox) {
    groundShadow(c, ox + 64, 128, 50, 7);
    const int x = ox + 18, y = 58, w = 92, h = 60;
    c.fill(x, y, w, h, kPaper);
    for (int j = 0; j < h; j += 9) c.fill(x + 10, y + 8 + j, w - 20 - (j % 18), 1, shade(kInk, 140));
    for (int end = 0; end < 2; ++end) { // the rolls, lit from the top left
        const int ry = end ? y + h - 5 : y - 5;
        c.fill(x - 5, ry, w + 10, 10, shade(kPaper, 92));
        c.fill(x - 5, ry, w + 10, 3, shade(kPaper, 115));
        c.fill(x - 5, ry + 7, w + 10, 3, shade(kPaper, 62));
    }
    c.outline(x - 6, y - 6, w + 12, h + 12, shade(kInk, 60));
    c.fill(x + w / 2 - 3, y - 5, 6, h + 10, kWax); // the ribbon
    c.disc(x + w / 2, y + h / 2, 9, shade(kWax, 85));
    c.disc(x + w / 2 - 2, y + h / 2 - 2, 5, shade(kWax, 125));
    // The quill, its vane lit on the upper edge.
    c.line(ox + 86, 40, ox + 112, 120, 1, kInk);
    c.polygon({{ox + 84, 34}, {ox + 92, 38}, {ox + 104, 86}, {ox + 98, 84}}, kFeather);
    c.polygon({{ox + 92, 38}, {ox + 96, 42}, {ox + 104, 86}}, shade(kFeather, 80));
    c.outline(ox + 82, 32, 26, 90, shade(kInk, 70));
}

// A round shield with a sword laid across it.
void taskPicture(Canvas& c, int ox) {
    groundShadow(c, ox + 64, 134, 46, 7);
    const int cx = ox + 64, cy = 82;
    c.disc(cx, cy, 42, shade(kShield, 70));
    c.disc(cx - 2, cy - 2, 38, kShield);
    c.disc(cx - 10, cy - 12, 18, shade(kShield, 120));
    c.disc(cx, cy, 8, shade(kSteel, 110)); // the boss
    c.disc(cx - 2, cy - 2, 3, shade(kSteel, 150));
    c.outline(cx - 44, cy - 44, 90, 90, shade(kShield, 30));
    // The sword, point down to the right.
    c.line(ox + 22, 38, ox + 108, 128, 5, kSteel);
    c.line(ox + 21, 37, ox + 107, 127, 1, shade(kSteel, 150));
    c.line(ox + 14, 50, ox + 36, 28, 4, kWood); // the cross-guard
    c.line(ox + 6, 20, ox + 22, 38, 4, shade(kWood, 80));
    c.disc(ox + 6, 20, 4, kGold);
    c.outline(ox + 2, 16, 110, 116, shade(kInk, 40));
}

// A crown on a velvet cushion.
void deedPicture(Canvas& c, int ox) {
    groundShadow(c, ox + 64, 134, 52, 7);
    c.ellipse(ox + 64, 118, 50, 14, shade(kVelvet, 70));
    c.ellipse(ox + 62, 114, 48, 12, kVelvet);
    c.ellipse(ox + 54, 110, 26, 5, shade(kVelvet, 130));
    for (int corner = 0; corner < 2; ++corner) c.disc(corner ? ox + 112 : ox + 14, 118, 5, kGold);
    // The band and five points, each point tipped with a pearl.
    const int base = 100, top = 50;
    c.fill(ox + 28, base - 18, 72, 18, kGold);
    c.fill(ox + 28, base - 18, 72, 4, shade(kGold, 130));
    for (int k = 0; k < 5; ++k) {
        const int px = ox + 28 + k * 18;
        c.polygon({{px - 8, base - 16}, {px, top + (k % 2) * 10}, {px + 8, base - 16}},
                  shade(kGold, k < 2 ? 120 : 95));
        c.disc(px, top + (k % 2) * 10 - 3, 3, kFeather);
    }
    for (int k = 0; k < 3; ++k) c.disc(ox + 40 + k * 24, base - 9, 4, k == 1 ? kWax : kJewel);
    c.outline(ox + 18, top - 8, 92, base - top + 10, shade(kInk, 40));
}

bool pictures(const ArtPalette& pal, const std::filesystem::path& out) {
    Canvas c(pal, 3 * 128, 160);
    for (int k = 0; k < 3; ++k) parchment(c, k * 128, 0, 128, 160, 17 + k);
    errandPicture(c, 0);
    taskPicture(c, 128);
    deedPicture(c, 256);
    return c.save(out / "QUESTPIC.BMP");
}

} // namespace

bool buildHeroArt(const DataContext& ctx) {
    const ArtPalette pal(ctx.out);
    const std::filesystem::path art = ctx.out / "ART";
    return pictures(pal, art);
}

} // namespace dv3data
