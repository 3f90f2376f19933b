// The art of the turn notices and offers: their dialog panels (ART\NOTE<window>) and the pictures
// of the map-revealed, desertion and surrender windows (ART\NOTEPICS, three 128 x 160 cells). Their
// records are in data/resources/notices.txt; the panels leave a frame where each picture goes.
#include <string>

#include "tools/data/art_panels.h"
#include "tools/data/data_step.h"

namespace dv3data {
namespace {

constexpr Rgb8 kInk{0x5a, 0x3c, 0x20};
constexpr Rgb8 kSea{0x3c, 0x70, 0xa8};
constexpr Rgb8 kLand{0x78, 0x98, 0x48};
constexpr Rgb8 kWood{0x80, 0x58, 0x30};
constexpr Rgb8 kSteel{0xb0, 0xb4, 0xbc};
constexpr Rgb8 kCloth{0xec, 0xe8, 0xdc};
constexpr Rgb8 kCanvasTent{0xb8, 0xa0, 0x70};
constexpr Rgb8 kEarth{0x8c, 0x6c, 0x44};
constexpr Rgb8 kSide0{0xc0, 0x1c, 0x14}; // a red shield and mark, the first side's colour

struct Panel {
    int window, width, height, ruleY;
    int frameX, frameY; // negative: no picture
};
constexpr Panel kPanels[] = {
    {11, 400, 120, 50, -1, -1}, {13, 400, 130, 56, -1, -1}, {15, 340, 250, 34, 14, 44},
    {54, 360, 250, 34, 14, 44}, {99, 470, 250, 34, 14, 44}, {116, 380, 180, 34, -1, -1},
};

bool panel(const ArtPalette& pal, const std::filesystem::path& out, const Panel& p) {
    Canvas c(pal, p.width, p.height);
    drawDialogPanel(c, p.ruleY);
    if (p.frameX >= 0) pictureSlot(c, p.frameX, p.frameY);
    return c.save(out / ("NOTE" + std::to_string(p.window) + ".BMP"));
}

// A shadow on the ground to the lower right of a figure.
void groundShadow(Canvas& c, int cx, int cy, int rx, int ry) {
    c.ellipse(cx + 4, cy + 2, rx, ry, shade(kParchment, 62));
}

// Value noise 0-255 smoothed between the points of a grid `cell` pixels apart.
int smoothNoise(int x, int y, int cell, int seed) {
    const int gx = x / cell, gy = y / cell, fx = x % cell, fy = y % cell;
    const auto at = [&](int i, int j) { return int{artNoise(gx + i, gy + j, seed)}; };
    const int top = at(0, 0) * (cell - fx) + at(1, 0) * fx, bottom = at(0, 1) * (cell - fx) + at(1, 1) * fx;
    return (top * (cell - fy) + bottom * fy) / (cell * cell);
}

// Picture 62: an unrolled map with its coasts, a route and a compass.
void mapPicture(Canvas& c, int ox) {
    const int x = ox + 14, y = 34, w = 100, h = 96;
    groundShadow(c, ox + 64, 134, 52, 6);
    parchment(c, x, y, w, h, 31);
    // An island: land where the noise, lifted towards the middle, is high; a light shore around it.
    const int mx = x + 6, my = y + 8, mw = w - 12, mh = h - 16;
    for (int j = 0; j < mh; ++j)
        for (int i = 0; i < mw; ++i) {
            const int dx = i - mw / 2, dy = j - mh / 2;
            const int v =
                smoothNoise(i, j, 14, 41) * 2 / 3 + smoothNoise(i, j, 5, 43) / 3 - (dx * dx + dy * dy) / 10;
            Rgb8 col = shade(kSea, 90 + smoothNoise(i, j, 6, 45) / 16);
            if (v > 70)
                col = shade(kLand, 80 + (v - 70) / 4);
            else if (v > 62)
                col = shade(kParchment, 105);
            c.put(mx + i, my + j, col);
        }
    c.line(mx + 20, my + 26, mx + 42, my + 44, 1, kInk);
    c.line(mx + 42, my + 44, mx + 62, my + 30, 1, kInk);
    c.line(mx + 59, my + 27, mx + 65, my + 33, 1, shade(kSide0, 100));
    c.line(mx + 59, my + 33, mx + 65, my + 27, 1, shade(kSide0, 100));
    c.frame(mx, my, mw, mh, kInk);
    // The rolled ends, lit from the top left.
    for (int side = 0; side < 2; ++side) {
        const int ry = side ? y + h - 4 : y - 4;
        c.fill(x - 4, ry, w + 8, 8, shade(kParchment, 96));
        c.fill(x - 4, ry, w + 8, 2, shade(kParchment, 120));
        c.fill(x - 4, ry + 6, w + 8, 2, shade(kParchment, 60));
        c.outline(x - 5, ry - 1, w + 10, 10, shade(kParchment, 35));
    }
    // Compass rose in the corner.
    const int cx = mx + mw - 12, cy = my + mh - 12;
    c.polygon({{cx, cy - 9}, {cx + 3, cy}, {cx, cy + 9}, {cx - 3, cy}}, shade(kGold, 120));
    c.polygon({{cx - 9, cy}, {cx, cy - 3}, {cx + 9, cy}, {cx, cy + 3}}, shade(kGold, 80));
    c.disc(cx, cy, 1, kInk);
}

// Picture 137: an abandoned camp: an empty tent with its flap open, a cold fire, a spear and a
// shield left lying, and the tracks of those who left.
void desertionPicture(Canvas& c, int ox) {
    // Trampled ground.
    for (int j = 108; j < 150; ++j)
        for (int i = 6; i < 122; ++i) {
            const int edge = (j - 108) * 3 + smoothNoise(i, j, 9, 51) / 8;
            if (edge > 20) c.put(ox + i, j, shade(kEarth, 85 + smoothNoise(i, j, 4, 53) / 12));
        }
    const int tx = ox + 14, base = 116, peak = 60;
    groundShadow(c, tx + 44, base + 2, 44, 5);
    // A ridge tent seen end on: lit left pane, shaded right pane, the dark doorway between.
    c.polygon({{tx, base}, {tx + 38, peak}, {tx + 38, base}}, shade(kCanvasTent, 118));
    c.polygon({{tx + 38, peak}, {tx + 80, base}, {tx + 38, base}}, shade(kCanvasTent, 80));
    c.polygon({{tx + 38, peak + 14}, {tx + 28, base}, {tx + 50, base}}, shade(kEarth, 30));
    c.polygon({{tx + 38, peak + 14}, {tx + 50, base}, {tx + 62, base - 6}}, shade(kCanvasTent, 130)); // flap
    c.outline(tx - 1, peak - 1, 83, base - peak + 2, shade(kCanvasTent, 30));
    c.line(tx - 6, base + 1, tx + 4, base - 3, 1, kWood); // guy lines
    c.line(tx + 86, base + 1, tx + 76, base - 3, 1, kWood);
    // The cold fire: a ring of stones round grey ash.
    const int fx = ox + 100, fy = 126;
    c.ellipse(fx, fy, 9, 4, shade(kSteel, 70));
    for (int k = 0; k < 8; ++k) {
        static const int ringX[8] = {-10, -7, 0, 7, 10, 7, 0, -7}, ringY[8] = {0, -3, -4, -3, 0, 3, 4, 3};
        c.disc(fx + ringX[k], fy + ringY[k], 2, shade(kStone, 100 + (k < 4 ? 20 : -20)));
    }
    // The spear and a shield on the ground.
    c.line(ox + 12, 142, ox + 84, 134, 2, kWood);
    c.polygon({{ox + 84, 134}, {ox + 96, 131}, {ox + 86, 137}}, kSteel);
    c.outline(ox + 10, 129, 88, 16, shade(kWood, 35));
    c.ellipse(ox + 30, 130, 10, 5, shade(kSide0, 80));
    c.ellipse(ox + 29, 129, 7, 3, shade(kSide0, 115));
    c.outline(ox + 18, 124, 24, 12, shade(kSide0, 35));
    // Footprints leaving to the right.
    for (int k = 0; k < 4; ++k) c.ellipse(ox + 110 + (k % 2) * 5, 146 - k * 9, 1, 2, shade(kEarth, 50));
}

// Picture 186: a white flag on a pole over a sword laid down.
void surrenderPicture(Canvas& c, int ox) {
    groundShadow(c, ox + 64, 140, 44, 6);
    const int px = ox + 40;
    c.fill(px, 24, 4, 116, kWood);
    c.fill(px, 24, 1, 116, shade(kWood, 140));
    c.fill(px + 3, 24, 1, 116, shade(kWood, 55));
    c.disc(px + 2, 22, 4, kGold);
    c.disc(px + 1, 21, 1, shade(kGold, 150));
    // The flag, waving: each column drops with a soft wave and is lit where it faces the light.
    static const int wave[16] = {0, 1, 2, 3, 4, 4, 5, 5, 5, 4, 4, 3, 2, 1, 0, 0};
    static const int light[16] = {115, 112, 106, 98, 90, 84, 80, 80, 84, 90, 98, 106, 112, 115, 116, 116};
    for (int i = 0; i < 62; ++i) {
        const int k = i % 16, drop = wave[k] + i / 12;
        c.fill(px + 4 + i, 30 + drop, 1, 40 - i / 8, shade(kCloth, light[k]));
    }
    c.outline(px + 3, 28, 66, 52, shade(kCloth, 40));
    // The sword across the foot of the pole.
    c.line(ox + 16, 132, ox + 104, 124, 3, kSteel);
    c.line(ox + 16, 131, ox + 104, 123, 1, shade(kSteel, 140));
    c.line(ox + 30, 122, ox + 32, 140, 3, kGold);
    c.fill(ox + 10, 130, 8, 5, kWood);
    c.outline(ox + 8, 118, 100, 26, shade(kSteel, 30));
}

bool pictures(const ArtPalette& pal, const std::filesystem::path& out) {
    Canvas c(pal, 3 * 128, 160);
    for (int k = 0; k < 3; ++k) parchment(c, k * 128, 0, 128, 160, 9);
    mapPicture(c, 0);
    desertionPicture(c, 128);
    surrenderPicture(c, 256);
    return c.save(out / "NOTEPICS.BMP");
}

} // namespace

bool buildNoticeArt(const DataContext& ctx) {
    const ArtPalette pal(ctx.out);
    const std::filesystem::path art = ctx.out / "ART";
    for (const Panel& p : kPanels)
        if (!panel(pal, art, p)) return false;
    return pictures(pal, art);
}

} // namespace dv3data
