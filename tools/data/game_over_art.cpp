// The pictures of the end-of-play window (ART\ENDPICS, two 200 x 234 cells in the large frame):
// a banner raised over a conquered hill at sunrise, and a broken sword on a grey field. Their
// records are in data/resources/email_game.txt.
#include <algorithm>

#include "tools/data/art_panels.h"
#include "tools/data/data_step.h"

namespace dv3data {
namespace {

constexpr int kCellW = 200, kCellH = 234;
constexpr Rgb8 kDawn{0xe8, 0xa8, 0x60};
constexpr Rgb8 kSky{0x70, 0x98, 0xc8};
constexpr Rgb8 kGrey{0x78, 0x7c, 0x84};
constexpr Rgb8 kGrass{0x58, 0x8c, 0x38};
constexpr Rgb8 kAsh{0x6c, 0x64, 0x58};
constexpr Rgb8 kBanner{0xc0, 0x1c, 0x14};
constexpr Rgb8 kPole{0x80, 0x58, 0x30};
constexpr Rgb8 kSteel{0xb0, 0xb4, 0xbc};
constexpr Rgb8 kSun{0xf8, 0xe0, 0x90};

// A sky that shades from its top colour into the horizon's, textured so it is no flat field.
void sky(Canvas& c, int ox, Rgb8 top, Rgb8 horizon, int seed) {
    for (int y = 0; y < kCellH; ++y)
        for (int x = 0; x < kCellW; ++x) {
            const Rgb8 base = mix(top, horizon, std::min(100, y * 100 / (kCellH * 3 / 4)));
            c.put(ox + x, y, shade(base, 92 + artNoise(x / 6, y / 4, seed) / 32));
        }
}

// A rounded hill lit from the top left, its shadow side to the right.
void hill(Canvas& c, int ox, int top, Rgb8 ground, int seed) {
    for (int x = 0; x < kCellW; ++x) {
        const int d = x - kCellW / 2;
        const int h = top + d * d / 90;
        for (int y = h; y < kCellH; ++y) {
            const int light = d < 0 ? 110 : 80;
            c.put(ox + x, y, shade(ground, light - (y - h) / 6 + artNoise(x / 3, y / 3, seed) / 30));
        }
    }
}

bool pictures(const ArtPalette& pal, const std::filesystem::path& out) {
    Canvas c(pal, 2 * kCellW, kCellH);
    // Picture 197: victory.
    sky(c, 0, kSky, kDawn, 41);
    c.disc(150, 120, 22, kSun);
    c.disc(150, 120, 16, shade(kSun, 110));
    hill(c, 0, 150, kGrass, 43);
    c.ellipse(106, 152, 14, 4, shade(kGrass, 50)); // the pole's shadow on the hilltop
    c.fill(96, 50, 5, 102, shade(kPole, 40));
    c.fill(97, 50, 3, 101, kPole);
    c.fill(97, 50, 1, 101, shade(kPole, 130));
    c.polygon({{101, 54}, {160, 62}, {150, 76}, {162, 90}, {101, 94}}, shade(kBanner, 45));
    c.polygon({{101, 56}, {157, 63}, {148, 76}, {159, 88}, {101, 92}}, kBanner);
    c.polygon({{101, 56}, {157, 63}, {154, 67}, {101, 62}}, shade(kBanner, 130));
    c.disc(98, 48, 4, shade(kGold, 110));
    // Picture 198: defeat.
    sky(c, kCellW, kGrey, shade(kGrey, 110), 47);
    hill(c, kCellW, 170, kAsh, 49);
    const int sx = kCellW + 60;
    c.ellipse(sx + 46, 186, 40, 5, shade(kAsh, 45));
    c.line(sx, 176, sx + 50, 168, 5, shade(kSteel, 40)); // the blade's lower half, fallen
    c.line(sx, 175, sx + 50, 167, 3, kSteel);
    c.line(sx + 60, 176, sx + 92, 140, 5, shade(kSteel, 40)); // the hilt half, stuck in the ground
    c.line(sx + 60, 175, sx + 91, 140, 3, kSteel);
    c.line(sx + 80, 136, sx + 102, 156, 4, shade(kGold, 60)); // the guard
    c.line(sx + 92, 140, sx + 104, 126, 4, shade(kPole, 70));
    return c.save(out / "ENDPICS.BMP");
}

} // namespace

bool buildGameOverArt(const DataContext& ctx) {
    return pictures(ArtPalette(ctx.out), ctx.out / "ART");
}

} // namespace dv3data
