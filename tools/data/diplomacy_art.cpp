// The diplomacy state marks (bitmap 1170, pictures 172-174), 24 x 24 in a row: war (crossed swords
// on red), peace (a leafy branch on green) and alliance (linked rings on blue); and the panels of
// the diplomacy windows, whose labels of feelings stand in dark wells so that their light colours
// read. The places match data/windows/diplomacy*.txt and side_info.txt.
#include "tools/data/art_canvas.h"
#include "tools/data/art_panels.h"
#include "tools/data/engine_steps.h"

namespace dv3data {
namespace {

constexpr int kMark = 24;
constexpr Rgb8 kRed{0xa8, 0x20, 0x18};
constexpr Rgb8 kGreen{0x2c, 0x88, 0x28};
constexpr Rgb8 kBlue{0x24, 0x48, 0xb8};
constexpr Rgb8 kSteel{0xd0, 0xd8, 0xe0};
constexpr Rgb8 kBright{0xe0, 0xb0, 0x30}; // hilts and rings
constexpr Rgb8 kLeaf{0xc8, 0xf0, 0xa0};

// A round badge lit from the top left, with its own darkest shade as the outline.
void badge(Canvas& c, int x, Rgb8 face) {
    c.disc(x + 12, 12, 10, shade(face, 70));
    c.disc(x + 11, 11, 9, face);
    c.disc(x + 9, 9, 4, shade(face, 125));
    c.outline(x, 0, kMark, kMark, shade(face, 30));
}

void sword(Canvas& c, int x0, int y0, int x1, int y1, int guardDx, int guardDy) {
    c.line(x0, y0, x1, y1, 2, kSteel);
    const int gx = x0 + (x1 - x0) / 4, gy = y0 + (y1 - y0) / 4;
    c.line(gx - guardDx, gy - guardDy, gx + guardDx, gy + guardDy, 1, kBright);
    c.line(x0, y0, gx, gy, 2, shade(kBright, 70)); // the grip
}

void war(Canvas& c, int x) {
    badge(c, x, kRed);
    sword(c, x + 5, 19, x + 18, 5, 3, 3);
    sword(c, x + 19, 19, x + 6, 5, 3, -3);
}

void peace(Canvas& c, int x) {
    badge(c, x, kGreen);
    c.line(x + 6, 18, x + 18, 6, 1, shade(kLeaf, 60));
    for (int i = 0; i < 4; ++i) {
        const int px = x + 8 + i * 3, py = 16 - i * 3;
        c.ellipse(px - 2, py - 2, 2, 1, kLeaf);
        c.ellipse(px + 2, py + 2, 2, 1, shade(kLeaf, 85));
    }
}

void alliance(Canvas& c, int x) {
    badge(c, x, kBlue);
    for (int ring = 0; ring < 2; ++ring) {
        const int cx = x + 9 + ring * 6;
        c.ellipse(cx, 12, 5, 5, ring ? shade(kBright, 80) : kBright);
        c.ellipse(cx, 12, 3, 3, kBlue);
    }
    c.fill(x + 13, 8, 1, 3, kBright); // the first ring passes over the second at the top
}

// A sunk dark well a label stands in.
void well(Canvas& c, int x, int y, int w, int h) {
    c.fill(x, y, w, h, shade(kStone, 22));
    bevel(c, x, y, w, h, shade(kStone, 70), 1, true);
}

struct Well {
    int x, y, w, h;
};
struct RowWells {
    int firstY, pitch;
    Well each[2];
};

bool panel(const ArtPalette& pal, const std::filesystem::path& out, int w, int h, const RowWells& wells,
           const char* name) {
    Canvas c(pal, w, h);
    drawDialogPanel(c);
    for (int k = 0; k < 7; ++k)
        for (const Well& e : wells.each)
            if (e.w > 0) well(c, e.x, wells.firstY + k * wells.pitch + e.y, e.w, e.h);
    return c.save(out / name);
}

} // namespace

bool buildDiplomacyArt(const ArtPalette& palette, const std::filesystem::path& out) {
    Canvas c(palette, 3 * kMark, kMark);
    war(c, 0);
    peace(c, kMark);
    alliance(c, 2 * kMark);
    // The panel: feelings at 80, a row every 46 from 70.
    const RowWells panelWells{70, 46, {{74, 1, 166, 20}, {}}};
    // The overview: feelings at 340, a row every 36 from 66. Side information: at 66, every 21 from 44.
    const RowWells overviewWells{66, 36, {{334, 4, 186, 24}, {}}};
    const RowWells sideWells{44, 21, {{62, -2, 142, 19}, {}}};
    return c.save(out / "DIPLOMARK.BMP") && panel(palette, out, 600, 460, panelWells, "DIPLO85.BMP") &&
           panel(palette, out, 600, 350, overviewWells, "DIPLO83.BMP") &&
           panel(palette, out, 220, 200, sideWells, "DIPLO84.BMP");
}

} // namespace dv3data
