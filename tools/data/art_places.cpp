#include "tools/data/art_places.h"

#include "tools/data/art_units.h"

namespace dv3data {

namespace {

constexpr Rgb8 kDark{24, 20, 18};
constexpr Rgb8 kGold{230, 190, 60};
constexpr Rgb8 kWood{122, 84, 46};
constexpr Rgb8 kPaving{150, 136, 112};
constexpr Rgb8 kWater{50, 100, 180};

// A wall band with battlements; `broken` leaves gaps (a razed city).
void wallBand(Canvas& c, int x, int y, int w, int h, Rgb8 stone, bool broken, bool wood) {
    const Rgb8 k = wood ? kWood : stone;
    for (int i = 0; i < w; ++i) {
        if (broken && artNoise(x + i, y, 41) % 7 < 2) continue;
        const int top = broken ? y + artNoise(i, y, 43) % (h / 2) : y;
        c.fill(x + i, top, 1, y + h - top, (i / 4) % 2 ? k : shade(k, 85));
        if (!broken && (i / 5) % 2 == 0) c.fill(x + i, y - 4, 1, 4, k);
    }
    c.frame(x, y, w, h, shade(k, 55));
}

void tower(Canvas& c, int x, int y, int w, int h, Rgb8 stone, Rgb8 roof) {
    c.fill(x, y, w, h, stone);
    c.polygon({{x - 2, y}, {x + w / 2, y - w}, {x + w + 1, y}}, roof);
    c.fill(x + w / 2 - 1, y + h / 3, 3, 5, kDark);
    c.frame(x, y, w, h, shade(stone, 55));
}

void house(Canvas& c, int x, int y, int w, Rgb8 stone, Rgb8 roof) {
    c.fill(x, y + w / 2, w, w / 2 + 4, shade(stone, 115));
    c.polygon({{x - 1, y + w / 2}, {x + w / 2, y}, {x + w, y + w / 2}}, roof);
    c.fill(x + w / 2 - 1, y + w / 2 + 3, 3, 5, kDark);
}

void cityBody(Canvas& c, int x, int y, int level, Rgb8 stone, Rgb8 roof) {
    c.fill(x, y, 96, 96, kPaving);
    for (int j = 0; j < 96; ++j)
        for (int i = 0; i < 96; ++i)
            if (artNoise(i, j, 47) > 236) c.put(x + i, y + j, shade(kPaving, 80));
    if (level == 0) {
        for (int k = 0; k < 14; ++k)
            c.ellipse(x + 8 + artNoise(k, 1, 49) % 80, y + 8 + artNoise(k, 2, 49) % 80, 5, 3,
                      shade(stone, 70));
        for (int k = 0; k < 6; ++k) c.ellipse(x + 10 + k * 14, y + 20 + (k % 3) * 24, 6, 4, Rgb8{40, 34, 30});
        return;
    }
    for (int k = 0; k < 9; ++k)
        house(c, x + 6 + (k % 3) * 30, y + 6 + (k / 3) * 30, 18 + (k % 2) * 4, stone, roof);
    if (level == 3) tower(c, x + 38, y + 30, 20, 34, stone, roof);
}

void banner(Canvas& c, int x, int y, int w, Rgb8 side) {
    const int pole = x + w / 2;
    c.fill(pole, y + 4, 2, 44, kWood);
    c.polygon({{pole + 2, y + 6}, {pole + 2 + w / 2 - 2, y + 10}, {pole + 2, y + 22}}, side);
    c.polygon({{pole, y + 6}, {pole - w / 2 + 2, y + 10}, {pole, y + 22}}, shade(side, 75));
    c.disc(pole + 1, y + 3, 2, kGold);
}

void smallFlag(Canvas& c, int x, int y, int frame, Rgb8 cloth) {
    c.fill(x + 3, y + 2, 2, 17, kWood);
    const int wave = (frame % 2) ? 2 : 0;
    c.polygon({{x + 5, y + 3}, {x + 17, y + 5 + wave}, {x + 5, y + 11}}, cloth);
}

void emblem(Canvas& c, int x, int y, int frame, Rgb8 side) {
    c.polygon({{x + 10, y + 2}, {x + 30, y + 2}, {x + 30, y + 16}, {x + 20, y + 28}, {x + 10, y + 16}}, side);
    c.polygon({{x + 20, y + 5}, {x + 26, y + 12}, {x + 20, y + 20}, {x + 14, y + 12}}, shade(side, 150));
    c.fill(x + 11 + frame * 5, y + 3, 3, 3, Rgb8{255, 255, 240});
    c.outline(x, y, 40, 30, kDark);
}

} // namespace

Canvas drawCitySheet(const ArtPalette& palette, Rgb8 stone, Rgb8 roof) {
    Canvas c(palette, kCitySheetWidth, kCitySheetHeight);
    cityBody(c, 1, 1, 0, stone, roof);
    cityBody(c, 370, 326, 1, stone, roof);
    cityBody(c, 467, 326, 3, stone, roof);
    for (int level = 0; level < 4; ++level) {
        const bool broken = level == 0, wood = level == 1;
        // Upper and lower walls: bands across the city's top and bottom edges, towers at the corners.
        wallBand(c, 157 * level + 1, 98 + 26, 156, 14, stone, broken, wood);
        wallBand(c, 157 * level + 1, 155 + 10, 156, 14, stone, broken, wood);
        if (level >= 2) {
            tower(c, 157 * level + 3, 98 + 22, 16, 26, stone, roof);
            tower(c, 157 * level + 136, 98 + 22, 16, 26, stone, roof);
            tower(c, 157 * level + 68, 98 + 18, 20, 30, stone, roof);
        }
        wallBand(c, 37 * level + 98 + 14, 1 + 4, 12, 90, stone, broken, wood);
        wallBand(c, 43 * level + 246 + 4, 1 + 4, 12, 90, stone, broken, wood);
        for (int k = 0; k < 4 && level > 0; ++k)
            for (int f = 0; f < 3; ++f)
                smallFlag(c, 63 * level + 355 + 21 * f, 21 * k + 1, k, shade(roof, 130));
    }
    for (int side = 0; side < 8; ++side) {
        const int x0 = (side % 4) * 157, y0 = (side / 4) * 57 + 212;
        banner(c, x0 + 1, y0, 40, sideColour(side));
        banner(c, x0 + 42, y0, 54, sideColour(side));
        banner(c, x0 + 97, y0, 60, sideColour(side));
    }
    for (int side = 0; side < 9; ++side)
        for (int j = 0; j < 4; ++j) emblem(c, 41 * side + 1, 31 * j + 326, j, sideColour(side));
    return c;
}

const std::vector<std::string>& ruinArtNames() {
    static const std::vector<std::string> names = {"tomb", "tower", "temple", "cave", "circle", "keep"};
    return names;
}

Canvas drawRuinPicture(const ArtPalette& palette, RuinArt art, Rgb8 colour) {
    Canvas pic(palette, kRuinPictureWidth, kRuinPictureHeight);
    for (int frame = 0; frame < 3; ++frame) {
        Canvas f(palette, 86, 88);
        const bool explored = frame == 1;
        const Rgb8 k = explored ? shade(colour, 70) : colour, dark = shade(k, 55);
        // The cell is (13, 19)-(60, 66); the ruin stands on it and rises above it.
        switch (art) {
        case RUIN_TOMB:
            f.fill(18, 34, 40, 30, k);
            f.polygon({{14, 34}, {38, 16}, {62, 34}}, shade(k, 120));
            f.fill(32, 44, 12, 20, explored ? Rgb8{60, 50, 40} : kDark);
            break;
        case RUIN_TOWER:
            f.fill(26, 6, 22, 58, k);
            for (int i = 0; i < 22; i += 6) f.fill(26 + i, 2, 4, 4, k);
            f.fill(34, 22, 6, 8, kDark);
            f.fill(33, 46, 8, 18, kDark);
            if (explored) f.clear(26, 2, 10, 14);
            break;
        case RUIN_TEMPLE:
            f.polygon({{12, 28}, {38, 12}, {64, 28}}, shade(k, 115));
            for (int i = 0; i < 5; ++i) f.fill(16 + i * 10, 30, 5, 32, k);
            f.fill(12, 62, 54, 4, dark);
            break;
        case RUIN_CAVE:
            f.ellipse(38, 46, 26, 20, k);
            f.ellipse(38, 52, 10, 12, kDark);
            f.ellipse(30, 30, 8, 5, shade(k, 125));
            break;
        case RUIN_CIRCLE:
            for (int i = 0; i < 6; ++i) f.fill(16 + i * 8, 28 + (i % 2) * 8, 6, 26 - (i % 2) * 6, k);
            f.ellipse(37, 58, 22, 5, dark);
            break;
        case RUIN_KEEP:
            f.fill(16, 24, 44, 40, k);
            f.fill(12, 10, 12, 54, shade(k, 110));
            f.fill(52, 14, 12, 50, shade(k, 110));
            f.fill(32, 46, 12, 18, kDark);
            break;
        }
        if (explored) f.line(20, 66, 60, 64, 3, Rgb8{90, 80, 60});
        f.outline(0, 0, 86, 88, kDark);
        if (frame == 2) f.clear(0, 19, 86, 69); // in front of armies: only what rises above the cell
        pic.blit(f, 0, 0, 86, 88, kRuinFrameX[frame], 1);
    }
    return pic;
}

const std::vector<std::string>& siteArtNames() {
    static const std::vector<std::string> names = {"port",  "shrine", "tower",   "mine",
                                                   "forge", "stable", "library", "grove"};
    return names;
}

Canvas drawSitePicture(const ArtPalette& palette, SiteArt art, Rgb8 colour) {
    Canvas pic(palette, kSitePictureWidth, kSitePictureHeight);
    for (int razed = 0; razed < 2; ++razed)
        for (int frame = 0; frame < 4; ++frame) {
            const int x = razed * 48, y = frame * 48;
            const Rgb8 k = razed ? shade(colour, 60) : colour;
            const int glow = frame % 2;
            switch (art) {
            case SITE_PORT:
                pic.fill(x + 4, y + 26, 40, 8, kWood);
                for (int i = 0; i < 5; ++i) pic.fill(x + 6 + i * 8, y + 34, 3, 10, shade(kWood, 70));
                pic.fill(x + 4, y + 44, 40, 2, (frame / 2) ? shade(kWater, 130) : kWater);
                if (!razed) {
                    pic.fill(x + 30, y + 6, 2, 20, kWood);
                    pic.polygon({{x + 32, y + 6}, {x + 42 - glow * 2, y + 10}, {x + 32, y + 14}}, k);
                }
                break;
            case SITE_SHRINE:
                pic.polygon({{x + 8, y + 20}, {x + 24, y + 6}, {x + 40, y + 20}}, k);
                pic.fill(x + 12, y + 20, 24, 22, shade(k, 115));
                if (!razed) pic.disc(x + 24, y + 30, 3 + glow, kGold);
                break;
            case SITE_TOWER:
                pic.fill(x + 17, y + 6, 14, 38, k);
                pic.fill(x + 15, y + 4, 18, 4, shade(k, 80));
                if (!razed) pic.fill(x + 22, y + 12, 4, 5, glow ? kGold : kDark);
                break;
            case SITE_MINE:
                pic.ellipse(x + 24, y + 34, 20, 12, Rgb8{110, 90, 70});
                pic.ellipse(x + 24, y + 38, 7, 7, kDark);
                pic.fill(x + 16, y + 26, 16, 3, kWood);
                if (!razed) pic.disc(x + 34 - frame * 3, y + 24, 1, Rgb8{255, 240, 120});
                break;
            case SITE_FORGE:
                pic.fill(x + 8, y + 22, 32, 20, k);
                pic.fill(x + 30, y + 8, 6, 14, shade(k, 80));
                if (!razed) pic.disc(x + 33, y + 6 - glow * 2, 3, Rgb8{240, 120, 30});
                pic.fill(x + 18, y + 30, 10, 12, razed ? kDark : Rgb8{240, 140, 40});
                break;
            case SITE_STABLE:
                pic.fill(x + 6, y + 22, 36, 20, kWood);
                pic.polygon({{x + 4, y + 22}, {x + 24, y + 10}, {x + 44, y + 22}}, k);
                pic.fill(x + 18, y + 30, 12, 12, kDark);
                break;
            case SITE_LIBRARY:
                pic.fill(x + 8, y + 18, 32, 24, shade(k, 110));
                pic.polygon({{x + 6, y + 18}, {x + 24, y + 6}, {x + 42, y + 18}}, k);
                for (int i = 0; i < 3; ++i)
                    pic.fill(x + 12 + i * 10, y + 24, 4, 8, glow && !razed ? kGold : kDark);
                break;
            case SITE_GROVE:
                for (int i = 0; i < 3; ++i) {
                    pic.fill(x + 10 + i * 13, y + 28, 3, 12, kWood);
                    pic.disc(x + 11 + i * 13, y + 22, 8, razed ? Rgb8{80, 70, 50} : k);
                }
                if (!razed) pic.disc(x + 24, y + 12 + glow, 2, Rgb8{200, 255, 200});
                break;
            }
            if (razed) pic.line(x + 6, y + 40, x + 42, y + 10, 2, Rgb8{40, 34, 30});
            pic.outline(x, y, 48, 48, kDark);
        }
    return pic;
}

Canvas drawFlagPicture(const ArtPalette& palette, int side) {
    Canvas pic(palette, kFlagPictureWidth, kFlagPictureHeight);
    const Rgb8 s = sideColour(side);
    const int rows[4] = {1, 19, 37, 55};
    for (int r = 0; r < 4; ++r) {
        const bool selected = r == 1 || r == 3, hero = r >= 2;
        for (int n = 1; n <= 8; ++n) {
            const int x = 18 * n - 17, y = rows[r];
            pic.fill(x, y, 17, 17, selected ? shade(s, 150) : s);
            pic.frame(x, y, 17, 17, hero ? kGold : kDark);
            if (hero) pic.frame(x + 1, y + 1, 15, 15, kGold);
            pic.digit(x + 5, y + 3, n, 2, selected ? kDark : Rgb8{255, 255, 250});
        }
    }
    // Flight marks: two frames of a small wing.
    for (int k = 0; k < 2; ++k) {
        const int y = 73 + 6 * k;
        pic.fill(0, y + 1, 8, 2, Rgb8{240, 240, 250});
        pic.fill(k ? 0 : 1, y + (k ? 0 : 3), k ? 3 : 2, 1, Rgb8{240, 240, 250});
        pic.fill(5, y + (k ? 0 : 3), k ? 3 : 2, 1, Rgb8{240, 240, 250});
    }
    return pic;
}

} // namespace dv3data
