// The pictures of the map popups (bitmap 1161, ART\POPUPPIC): the raze picture (153, 128 x 160), a
// city of each of the first four city sets (118-121, 96 x 80, the level-3 body of the set's own
// sheet), the capital's crown (189) and the mark of a site's city (201). Their records are in
// data/resources/map_popups.txt.
#include <algorithm>

#include "mapscreen/map_sheets.h"
#include "tools/data/art_places.h"
#include "tools/data/data_step.h"
#include "tools/data/source_values.h"
#include "tools/data/world_steps.h"

namespace dv3data {
namespace {

constexpr Rgb8 kNight{0x18, 0x14, 0x30};
constexpr Rgb8 kFire{0xff, 0x50, 0x00};
constexpr Rgb8 kFlame{0xff, 0xd0, 0x30};
constexpr Rgb8 kSmoke{0x50, 0x4c, 0x50};
constexpr Rgb8 kStone{0x70, 0x78, 0x84};
constexpr Rgb8 kGold{0xc0, 0x90, 0x18};
constexpr Rgb8 kInk{0x20, 0x1c, 0x18};
constexpr int kCities = 4;

// A town burning at night: smoke rising from dark roofs, flames in the windows and above.
void razePicture(Canvas& c) {
    for (int y = 0; y < 160; ++y) c.fill(0, y, 128, 1, mix(kNight, shade(kFire, 60), y * 60 / 160));
    for (int k = 0; k < 5; ++k) {
        const int x = 12 + k * 24, top = 20 + (k * 37) % 30;
        for (int r = 0; r < 6; ++r)
            c.disc(x + r * 3 - 6, top + 50 - r * 10, 9 - r, shade(kSmoke, 70 + r * 8));
    }
    for (int k = 0; k < 6; ++k) { // houses with gabled roofs
        const int x = k * 22 - 4, h = 30 + (k * 13) % 24, base = 150;
        c.fill(x, base - h, 20, h, shade(kStone, 35 + (k % 2) * 10));
        c.polygon({{x - 2, base - h}, {x + 10, base - h - 14}, {x + 22, base - h}}, shade(kInk, 140));
        c.fill(x + 6, base - h + 8, 6, 8, kFlame);
        c.fill(x + 7, base - h + 10, 4, 6, kFire);
    }
    for (int k = 0; k < 7; ++k) { // tongues of fire over the roofs
        const int x = 8 + k * 18, base = 112 - (k * 17) % 26;
        c.polygon(
            {{x - 7, base + 12}, {x - 2, base - 10}, {x + 1, base}, {x + 5, base - 18}, {x + 8, base + 12}},
            kFire);
        c.polygon({{x - 3, base + 12}, {x + 1, base - 4}, {x + 4, base + 12}}, kFlame);
    }
    c.fill(0, 150, 128, 10, shade(kInk, 120));
}

void crown(Canvas& c, int x, int y) {
    c.polygon({{x + 4, y + 20},
               {x + 2, y + 4},
               {x + 12, y + 12},
               {x + 20, y + 1},
               {x + 28, y + 12},
               {x + 38, y + 4},
               {x + 36, y + 20}},
              kGold);
    c.fill(x + 4, y + 17, 32, 3, shade(kGold, 70));
    for (int k = 0; k < 3; ++k) c.disc(x + 10 + k * 10, y + 15, 1, kFire);
    c.outline(x, y, 40, 24, shade(kGold, 35));
}

void tower(Canvas& c, int x, int y) {
    c.fill(x + 4, y + 4, 8, 11, kStone);
    for (int k = 0; k < 3; ++k) c.fill(x + 3 + k * 4, y + 1, 2, 3, kStone);
    c.fill(x + 7, y + 10, 2, 5, kInk);
    c.fill(x + 4, y + 4, 2, 11, shade(kStone, 140));
    c.outline(x, y, 16, 16, shade(kStone, 35));
}

} // namespace

bool buildMapPopupsArt(const DataContext& ctx) {
    const ArtPalette pal(ctx.out);
    Canvas c(pal, 512, 160);
    razePicture(c);
    int set = 0;
    const bool read =
        forEachSourceRecord(ctx, "cities", "cityset", [&](const SourceFile& file, const SourceRecord& r) {
            FieldReader f(file, r);
            const Rgb8 stone = readColour(f, "stone"), roof = readColour(f, "roof");
            if (set >= kCities) return f.ok();
            const Canvas sheet = drawCitySheet(pal, stone, roof);
            const mapsheet::SheetPoint body = mapsheet::cityBodySource(3);
            c.blit(sheet, body.x, body.y + 8, 96, 80, 128 + 96 * set, 0);
            ++set;
            return f.ok();
        });
    if (!read) return false;
    for (int s = std::max(set, 1); s < kCities; ++s)
        c.blit(c, 128 + 96 * (s % std::max(set, 1)), 0, 96, 80, 128 + 96 * s, 0);
    crown(c, 128, 96);
    tower(c, 168, 96);
    return c.save(ctx.out / "ART" / "POPUPPIC.BMP");
}

} // namespace dv3data
