// The pictures of the set-up screens: the backdrops of the main menu, the setup page and the random
// map page at the three screen sizes, the dialog panels, the menu plaques, the controller icons with
// their transition strips (PICTS\LTRANS0-7), the stand-in shields, the profile marker and the
// scenario summary panel (PICTS\SCENARIO). Their records are in data/resources/setup.txt.
#include <string>

#include "tools/data/art_canvas.h"
#include "tools/data/art_panels.h"
#include "tools/data/data_step.h"

namespace dv3data {
namespace {

constexpr Rgb8 kSteel{0xb0, 0xb4, 0xbc};
constexpr Rgb8 kSide[8] = {{0xc0, 0x1c, 0x14}, {0x20, 0x48, 0xd0}, {0x20, 0xa0, 0x20}, {0xd8, 0xc4, 0x10},
                           {0xe0, 0x6c, 0x10}, {0x8c, 0x30, 0xb4}, {0x10, 0x9c, 0x98}, {0xb0, 0xb4, 0xbc}};

// Noise-textured stone blocks, lit from the top left.
void stoneWall(Canvas& c, int seed, int percent) {
    const Rgb8 base = shade(kStone, percent);
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            const int row = y / 32, bx = (x + (row % 2) * 32) % 64, by = y % 32;
            const int n = artNoise(x / 2, y / 2, seed) / 4 + artNoise(x / 8, y / 8, seed + 1) / 3;
            int p = 80 + n / 3;
            if (bx == 0 || by == 0)
                p = 35;
            else if (bx == 1 || by == 1)
                p += 25;
            else if (bx == 63 || by == 31)
                p -= 25;
            c.put(x, y, shade(base, p));
        }
}

void framed(Canvas& c) {
    bevel(c, 0, 0, c.width(), c.height(), shade(kGold, 80), 3);
    bevel(c, 3, 3, c.width() - 6, c.height() - 6, kStone, 3, true);
}

bool menuBackdrop(const ArtPalette& pal, const std::filesystem::path& out, int w, int h, const char* name) {
    Canvas c(pal, w, h);
    stoneWall(c, 7, 55);
    framed(c);
    const int ox = (w - 640) / 2, oy = (h - 480) / 2;
    // A dark panel behind the plaques.
    c.fill(ox + 196, oy + 100, 248, 318, shade(kStone, 30));
    bevel(c, ox + 196, oy + 100, 248, 318, shade(kGold, 70), 2);
    // And one behind the side edit mode's check box, whose label would vanish in the wall.
    c.fill(ox + 18, oy + 438, 162, 28, shade(kStone, 30));
    bevel(c, ox + 18, oy + 438, 162, 28, shade(kGold, 70), 2);
    return c.save(out / name);
}

bool setupBackdrop(const ArtPalette& pal, const std::filesystem::path& out, int w, int h, const char* name) {
    Canvas c(pal, w, h);
    stoneWall(c, 11, 50);
    framed(c);
    const int ox = (w - 640) / 2, oy = (h - 480) / 2;
    c.fill(ox + 8, oy + 38, 498, 356, shade(kStone, 28));
    bevel(c, ox + 8, oy + 38, 498, 356, shade(kGold, 70), 2);
    c.fill(ox + 512, oy + 38, 120, 356, shade(kStone, 28));
    bevel(c, ox + 512, oy + 38, 120, 356, shade(kGold, 70), 2);
    for (int i = 1; i < 8; ++i) c.fill(ox + 12, oy + 42 + i * 44, 490, 1, shade(kStone, 55));
    return c.save(out / name);
}

// The random map page: a panel for the name, the seed and the preview well (128 x 160 at 48, 173),
// one for the size and the numbers, and one under the progress bar.
bool randomMapBackdrop(const ArtPalette& pal, const std::filesystem::path& out, int w, int h,
                       const char* name) {
    Canvas c(pal, w, h);
    stoneWall(c, 13, 50);
    framed(c);
    const int ox = (w - 640) / 2, oy = (h - 480) / 2;
    const auto panel = [&](int x, int y, int pw, int ph, int percent) {
        c.fill(ox + x, oy + y, pw, ph, shade(kStone, percent));
        bevel(c, ox + x, oy + y, pw, ph, shade(kGold, 70), 2);
    };
    panel(24, 40, 168, 312, 28);
    panel(44, 169, 136, 168, 10);
    panel(224, 40, 400, 234, 28);
    panel(280, 278, 320, 112, 28);
    return c.save(out / name);
}

// Menu plaques, 220 x 34: normal, pressed, disabled, highlighted, default.
bool menuPlaques(const ArtPalette& pal, const std::filesystem::path& out) {
    constexpr int w = 220, h = 34;
    Canvas c(pal, w, 5 * h);
    for (int state = 0; state < 5; ++state) {
        const int y = state * h;
        // Dark faces, so the gold captions read on every state; the lit plaque is lighter and framed.
        const Rgb8 face = state == 2   ? shade(kStone, 40)
                          : state == 3 ? shade(kStone, 75)
                          : state == 1 ? shade(kStone, 48)
                                       : shade(kStone, 58);
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) c.put(i, y + j, shade(face, 90 + artNoise(i / 2, j / 2, 21) / 16));
        bevel(c, 0, y, w, h, face, 2, state == 1);
        if (state == 3 || state == 4) c.frame(2, y + 2, w - 4, h - 4, kGold);
    }
    return c.save(out / "MENUBTN.BMP");
}

// The look of a controller in side colour: 0-2 computer levels, 3 off, 6 own person, 7 another's.
void drawLook(Canvas& c, int ox, int oy, int look, Rgb8 side) {
    const Rgb8 back = look == 3 ? shade(kStone, 40) : shade(side, 55);
    c.fill(ox, oy, 40, 40, back);
    bevel(c, ox, oy, 40, 40, back, 2);
    const int cx = ox + 20, cy = oy + 21;
    const Rgb8 outline = shade(side, 25);
    switch (look) {
    case 0: // a knight's helm
        c.ellipse(cx, cy - 2, 10, 12, kSteel);
        c.fill(cx - 10, cy + 2, 21, 9, kSteel);
        c.fill(cx - 7, cy - 2, 15, 3, shade(kSteel, 30));
        c.fill(cx - 1, cy - 1, 3, 11, shade(kSteel, 40));
        c.fill(cx - 6, cy - 12, 12, 3, shade(side, 130));
        c.outline(ox + 2, oy + 2, 36, 36, outline);
        break;
    case 1: // a lord's crown
        c.fill(cx - 12, cy + 2, 25, 8, kGold);
        for (int k = 0; k < 5; ++k)
            c.polygon({{cx - 12 + k * 6, cy + 3}, {cx - 9 + k * 6, cy - 10}, {cx - 6 + k * 6, cy + 3}},
                      kGold);
        for (int k = 0; k < 3; ++k) c.disc(cx - 8 + k * 8, cy + 6, 2, shade(side, 140));
        c.fill(cx - 12, cy + 2, 25, 1, shade(kGold, 150));
        c.outline(ox + 2, oy + 2, 36, 36, shade(kGold, 30));
        break;
    case 2: // a dravan's head: horns, snout and a burning eye
        c.polygon(
            {{cx - 12, cy + 10}, {cx - 6, cy - 8}, {cx + 8, cy - 6}, {cx + 14, cy + 4}, {cx + 4, cy + 12}},
            shade(side, 110));
        c.polygon({{cx - 6, cy - 8}, {cx - 12, cy - 15}, {cx - 2, cy - 7}}, kSteel);
        c.polygon({{cx + 2, cy - 7}, {cx + 4, cy - 16}, {cx + 8, cy - 6}}, kSteel);
        c.disc(cx + 2, cy - 1, 2, {0xff, 0xe0, 0x40});
        c.line(cx + 4, cy + 6, cx + 13, cy + 4, 1, shade(side, 35));
        c.outline(ox + 2, oy + 2, 36, 36, outline);
        break;
    case 3: // nobody: an empty slot
        c.frame(ox + 10, oy + 10, 20, 20, shade(kStone, 70));
        c.line(ox + 13, oy + 13, ox + 26, oy + 26, 2, shade(kStone, 80));
        c.line(ox + 13, oy + 26, ox + 26, oy + 13, 2, shade(kStone, 80));
        break;
    default: { // a person: head and shoulders; another machine's person carries a link mark
        c.ellipse(cx, cy + 12, 12, 8, shade(side, 120));
        c.disc(cx, cy - 4, 7, {0xe0, 0xb0, 0x90});
        c.fill(cx - 7, cy - 12, 15, 4, shade(side, 80));
        c.outline(ox + 2, oy + 2, 36, 36, outline);
        if (look == 7) {
            c.disc(ox + 31, oy + 8, 4, kGold);
            c.disc(ox + 31, oy + 8, 2, shade(side, 40));
        }
        break;
    }
    }
}

// Looks at both ends of each transition column.
constexpr int kFrom[8] = {0, 1, 2, 3, 3, 3, 6, 7};
constexpr int kTo[8] = {1, 2, 3, 6, 7, 0, 0, 0};

bool transitionStrip(const ArtPalette& pal, const std::filesystem::path& out, int side) {
    Canvas from(pal, 320, 40), to(pal, 320, 40), strip(pal, 320, 360);
    for (int col = 0; col < 8; ++col) {
        drawLook(from, col * 40, 0, kFrom[col], kSide[side]);
        drawLook(to, col * 40, 0, kTo[col], kSide[side]);
    }
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    for (int row = 0; row < 9; ++row)
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 320; ++x) {
                // Row r shows r/8 of the new look, dissolving in from the top left.
                const int reach = row * 2 + ((x % 40) + y) / 20 - 2;
                const bool next = bayer[y % 4][x % 4] < reach;
                strip.putIndex(x, row * 40 + y, next ? to.at(x, y) : from.at(x, y));
            }
    return strip.save(out / ("LTRANS" + std::to_string(side) + ".BMP"));
}

bool controllerIcons(const ArtPalette& pal, const std::filesystem::path& out) {
    Canvas c(pal, 280, 40);
    const int looks[7] = {6, 0, 1, 2, 3, 7, 3};
    for (int k = 0; k < 7; ++k) drawLook(c, k * 40, 0, looks[k], kStone);
    return c.save(out / "CTLICONS.BMP");
}

bool shields(const ArtPalette& pal, const std::filesystem::path& out) {
    Canvas c(pal, 8 * 28, 32);
    for (int s = 0; s < 8; ++s) {
        const int x = s * 28;
        const Rgb8 f = kSide[s];
        c.polygon({{x + 2, 2}, {x + 25, 2}, {x + 25, 16}, {x + 14, 30}, {x + 2, 16}}, f);
        c.polygon({{x + 2, 2}, {x + 13, 2}, {x + 13, 29}, {x + 2, 16}}, shade(f, 125));
        c.fill(x + 4, 10, 20, 3, kGold);
        c.outline(x, 0, 28, 32, shade(f, 30));
    }
    return c.save(out / "SHIELDS.BMP");
}

bool profileMarker(const ArtPalette& pal, const std::filesystem::path& out) {
    Canvas c(pal, 40, 40);
    c.polygon({{33, 2}, {35, 7}, {39, 7}, {36, 10}, {37, 15}, {33, 12}, {29, 15}, {30, 10}, {27, 7}, {31, 7}},
              kGold);
    c.outline(25, 0, 15, 17, shade(kGold, 30));
    return c.save(out / "MARKER.BMP");
}

bool summaryPanel(const ArtPalette& pal, const std::filesystem::path& out) {
    Canvas c(pal, 142, 168);
    bevel(c, 0, 0, 142, 168, kStone, 3);
    c.fill(3, 3, 136, 162, shade(kStone, 60));
    parchment(c, 7, 4, 128, 160, 9);
    bevel(c, 6, 3, 130, 162, shade(kParchment, 60), 1, true);
    // A faint compass rose under the text.
    const Rgb8 ink = shade(kParchment, 88);
    c.polygon({{71, 130}, {75, 144}, {71, 158}, {67, 144}}, ink);
    c.polygon({{57, 144}, {71, 140}, {85, 144}, {71, 148}}, ink);
    return c.save(out / "SCENARIO.BMP");
}

} // namespace

bool buildSetupArt(const DataContext& ctx) {
    const ArtPalette pal(ctx.out);
    const std::filesystem::path art = ctx.out / "ART", picts = ctx.out / "PICTS";
    bool ok =
        menuBackdrop(pal, art, 640, 480, "MENU640.BMP") && menuBackdrop(pal, art, 800, 600, "MENU800.BMP") &&
        menuBackdrop(pal, art, 1024, 768, "MENU1024.BMP") &&
        setupBackdrop(pal, art, 640, 480, "SETUP640.BMP") &&
        setupBackdrop(pal, art, 800, 600, "SETUP800.BMP") &&
        setupBackdrop(pal, art, 1024, 768, "SETUP1024.BMP") &&
        randomMapBackdrop(pal, art, 640, 480, "RAND640.BMP") &&
        randomMapBackdrop(pal, art, 800, 600, "RAND800.BMP") &&
        randomMapBackdrop(pal, art, 1024, 768, "RAND1024.BMP") &&
        dialogPanel(pal, art, 512, 320, "SCENDLG.BMP") && dialogPanel(pal, art, 400, 320, "LOADDLG.BMP") &&
        menuPlaques(pal, art) && controllerIcons(pal, art) && shields(pal, art) && profileMarker(pal, art) &&
        summaryPanel(pal, picts);
    for (int s = 0; s < 8 && ok; ++s) ok = transitionStrip(pal, picts, s);
    return ok;
}

} // namespace dv3data
