// The pictures of the network turn windows: the waiting hourglass (24 frames of 50 x 50, 6 a row),
// the ready mark and the empty shield of a side out of play, and the two dialog panels. Their
// records are in data/resources/turn_sync.txt.
#include <cmath>

#include "tools/data/art_canvas.h"
#include "tools/data/data_step.h"

namespace dv3data {
namespace {

constexpr Rgb8 kStone{0x70, 0x78, 0x84};
constexpr Rgb8 kGold{0xc0, 0x90, 0x18};
constexpr Rgb8 kParchment{0xd8, 0xc0, 0x90};
constexpr Rgb8 kSand{0xe0, 0xb8, 0x60};
constexpr Rgb8 kGlass{0xa8, 0xc8, 0xd8};
constexpr Rgb8 kGreen{0x30, 0xb0, 0x30};

void bevel(Canvas& c, int x, int y, int w, int h, Rgb8 face, bool sunk = false) {
    const Rgb8 light = shade(face, 150), dark = shade(face, 45);
    c.fill(x, y, w, 1, sunk ? dark : light);
    c.fill(x, y, 1, h, sunk ? dark : light);
    c.fill(x, y + h - 1, w, 1, sunk ? light : dark);
    c.fill(x + w - 1, y, 1, h, sunk ? light : dark);
}

// One frame: an hourglass whose sand runs down over 12 frames, then turns over in the last 12.
void hourglass(Canvas& c, int ox, int oy, int frame) {
    const int cx = ox + 25, cy = oy + 25;
    const bool turning = frame >= 18;
    const int run = std::min(frame, 17); // 0 full top, 17 full bottom
    const int top = 15 - run * 15 / 17, bottom = run * 15 / 17;
    c.fill(ox + 8, oy + 5, 34, 4, shade(kGold, 70));
    c.fill(ox + 8, oy + 41, 34, 4, shade(kGold, 70));
    for (int j = 0; j < 16; ++j) {
        const int half = 2 + (16 - j) * 12 / 16;
        c.fill(cx - half, oy + 9 + j, 2 * half, 1, kGlass);
        c.fill(cx - (2 + j * 12 / 16), cy + j, 2 * (2 + j * 12 / 16), 1, kGlass);
    }
    for (int j = 16 - top; j < 16; ++j) {
        const int half = 1 + (16 - j) * 11 / 16;
        c.fill(cx - half, oy + 9 + j, 2 * half, 1, kSand);
    }
    for (int j = 16 - bottom; j < 16; ++j) {
        const int half = 1 + j * 11 / 16;
        c.fill(cx - half, cy + j, 2 * half, 1, shade(kSand, 90));
    }
    if (!turning && run < 17) c.fill(cx, cy - 1, 1, 16 - bottom, kSand);
    if (turning) { // the glass rocks as it turns
        const int lean = (frame - 18) % 3 - 1;
        c.fill(ox + 8 + lean * 2, oy + 5, 34, 2, shade(kGold, 130));
    }
    c.fill(ox + 10, oy + 9, 2, 32, shade(kGold, 50));
    c.fill(ox + 38, oy + 9, 2, 32, shade(kGold, 50));
}

bool waitFrames(const ArtPalette& pal, const std::filesystem::path& out) {
    Canvas c(pal, 300, 200);
    for (int f = 0; f < 24; ++f) hourglass(c, 50 * (f % 6), 50 * (f / 6), f);
    return c.save(out / "TURNWAIT.BMP");
}

// The ready mark (a tick, 28 x 32), the grey shield of a side out of play beside it, a cross
// for an option that is off, and an exclamation mark for data that differ.
bool marks(const ArtPalette& pal, const std::filesystem::path& out) {
    Canvas c(pal, 112, 32);
    for (int k = 0; k < 4; ++k) {
        c.polygon({{3 + k, 16}, {10, 23 + k}, {10, 27 + k}, {3 + k, 20}}, kGreen);
        c.polygon({{10, 23 + k}, {24 - k, 5}, {24 - k, 9}, {10, 27 + k}}, kGreen);
    }
    c.polygon({{30, 2}, {53, 2}, {53, 16}, {42, 30}, {30, 16}}, shade(kStone, 70));
    c.polygon({{30, 2}, {41, 2}, {41, 29}, {30, 16}}, shade(kStone, 85));
    c.outline(28, 0, 28, 32, shade(kStone, 30));
    for (int k = 0; k < 3; ++k) {
        c.line(62 + k, 9, 76 + k, 23, 1, Rgb8{0xb0, 0x20, 0x18});
        c.line(76 + k, 9, 62 + k, 23, 1, Rgb8{0xb0, 0x20, 0x18});
    }
    const Rgb8 warn{0xd0, 0x80, 0x10};
    c.polygon({{94, 3}, {102, 3}, {100, 21}, {96, 21}}, warn);
    c.fill(95, 24, 6, 5, warn);
    return c.save(out / "TURNMARK.BMP");
}

bool panel(const ArtPalette& pal, const std::filesystem::path& out, int w, int h, const char* name) {
    Canvas c(pal, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            c.put(
                x, y,
                shade(kParchment, 82 + artNoise(x / 3, y / 3, 17) / 24 + artNoise(x / 11, y / 11, 19) / 18));
    for (int i = 0; i < 4; ++i) bevel(c, i, i, w - 2 * i, h - 2 * i, kStone);
    bevel(c, 4, 4, w - 8, h - 8, shade(kGold, 80), true);
    c.fill(12, 34, w - 24, 1, shade(kGold, 60));
    return c.save(out / name);
}

} // namespace

bool buildTurnSyncArt(const DataContext& ctx) {
    const ArtPalette pal(ctx.out);
    const std::filesystem::path art = ctx.out / "ART";
    return waitFrames(pal, art) && marks(pal, art) && panel(pal, art, 420, 196, "WAITDLG.BMP") &&
           panel(pal, art, 420, 330, "ASSIGNDLG.BMP");
}

} // namespace dv3data
