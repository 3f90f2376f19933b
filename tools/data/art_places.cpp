/*
 * Paints the map's places with simple shapes: cities, ruins, special sites and the numbered army
 * flags. Each public function creates a canvas, draws its variants and animation frames at fixed
 * or mapsheet-given positions, and returns it for the caller to save or copy from. City parts come
 * from small helpers that paint straight onto the shared sheet, while a ruin frame is built on a
 * canvas of its own and then copied. Order matters throughout: later shapes cover earlier ones,
 * and outlines come after the shapes they surround.
 */
#include "tools/data/art_places.h"

#include "mapscreen/map_sheets.h"
#include "tools/data/art_units.h"

namespace dv3data {

namespace {

constexpr Rgb8 kDark{24, 20, 18};
// Differs from the kGold of art_panels.h. With that header included here, the plain name would be
// ambiguous in drawSitePicture and drawFlagPicture, which lie outside this unnamed namespace.
constexpr Rgb8 kGold{230, 190, 60};
constexpr Rgb8 kWood{122, 84, 46};
constexpr Rgb8 kPaving{150, 136, 112};
constexpr Rgb8 kWater{50, 100, 180};

// A wall band with battlements along its top edge, lit from the top left; `broken` leaves gaps
// and ragged tops (a razed city), `wood` makes it a palisade of pointed stakes.
void wallBand(Canvas& c, int x, int y, int w, int h, Rgb8 stone, bool broken, bool wood) {
    const Rgb8 k = wood ? kWood : stone;
    for (int i = 0; i < w; ++i) {
        // Drops a whole column when the noise value leaves remainder 0 or 1 by 7. The value
        // depends on the position on the sheet, so moving a part changes its gaps.
        if (broken && artNoise(x + i, y, 41) % 7 < 2) continue;
        // A broken column starts up to h / 2 rows lower, so with h = 6 it loses 0 to 3 rows from
        // its top while its foot stays in line.
        const int top = broken ? y + artNoise(i, y, 43) % (h / 2 + 1) : y;
        const Rgb8 face = wood ? ((i / 3) % 2 ? k : shade(k, 85)) : ((i / 6) % 2 ? k : shade(k, 92));
        c.fill(x + i, top, 1, y + h - top, face);
        c.put(x + i, top, shade(k, 125)); // the lit top edge
        c.put(x + i, y + h - 1, shade(k, 60));
        if (broken) continue;
        if (wood && i % 3 == 1) c.fill(x + i, y - 2, 1, 2, shade(k, 110));        // the stakes' points
        // Merlons are four columns wide with gaps of four and rise three rows above y, stakes two.
        // The caller must leave that room above the band.
        if (!wood && (i / 4) % 2 == 0) c.fill(x + i, y - 3, 1, 3, shade(k, 110)); // merlons
    }
}

// A wall seen from above along the city's left or right edge: the lit side away from the light's
// shadow on the left wall, the shadowed one on the right.
void sideWall(Canvas& c, int x, int y, int w, int h, Rgb8 stone, bool broken, bool wood, bool lit) {
    const Rgb8 k = wood ? kWood : stone;
    for (int j = 0; j < h; ++j) {
        if (broken && artNoise(x, y + j, 45) % 6 < 2) continue;
        for (int i = 0; i < w; ++i) {
            const bool edge = i == 0 || i == w - 1;
            Rgb8 p = wood ? ((j / 3) % 2 ? k : shade(k, 85)) : ((j / 6) % 2 ? k : shade(k, 92));
            // With lit set, the left column is the bright one and the right column dark; without
            // it they swap.
            if (edge) p = shade(k, (i == 0) == lit ? 125 : 60);
            c.put(x + i, y + j, p);
        }
    }
}

void tower(Canvas& c, int x, int y, int w, int h, Rgb8 stone, Rgb8 roof) {
    c.fill(x, y + 3, w, h - 3, stone);
    c.fill(x, y + 3, 2, h - 3, shade(stone, 120));
    c.fill(x + w - 2, y + 3, 2, h - 3, shade(stone, 70));
    // Painted after the body so that the eaves cover its top row and reach a pixel past its left
    // side.
    c.polygon({{x - 1, y + 4}, {x + w / 2, y}, {x + w, y + 4}}, roof);
    c.fill(x + w / 2 - 1, y + h / 2, 2, 3, kDark);
    c.frame(x, y + 3, w, h - 3, shade(stone, 50));
}

void house(Canvas& c, int x, int y, int w, Rgb8 stone, Rgb8 roof) {
    // The shadow goes down first, so the walls hide all of it except a strip two pixels wide along
    // the right and bottom.
    c.fill(x + 2, y + w / 2 + 2, w, w / 2 + 4, shade(kPaving, 70)); // its shadow, to the lower right
    c.fill(x, y + w / 2, w, w / 2 + 4, shade(stone, 115));
    c.polygon({{x - 1, y + w / 2}, {x + w / 2, y}, {x + w, y + w / 2}}, roof);
    c.line(x + w / 2, y, x + w, y + w / 2, 1, shade(roof, 70));
    c.fill(x + w / 2 - 1, y + w / 2 + 3, 3, 5, kDark);
}

// The inside of the city, 96 x 96: paving and houses, a keep at level 3, rubble when razed. The
// walls are parts of their own drawn over its edges.
void cityBody(Canvas& c, int x, int y, int level, Rgb8 stone, Rgb8 roof) {
    c.fill(x, y, 96, 96, kPaving);
    for (int j = 0; j < 96; ++j)
        for (int i = 0; i < 96; ++i)
            if (artNoise(i, j, 47) > 236) c.put(x + i, y + j, shade(kPaving, 80));
    if (level == 0) {
        // Centres fall at 12-83 across and 14-79 down, so with radii 5 and 3 the rubble stays
        // inside the 96 x 96 body.
        for (int k = 0; k < 14; ++k)
            c.ellipse(x + 12 + artNoise(k, 1, 49) % 72, y + 14 + artNoise(k, 2, 49) % 66, 5, 3,
                      shade(stone, 70));
        for (int k = 0; k < 5; ++k)
            c.line(x + 14 + k * 15, y + 24 + (k % 3) * 18, x + 24 + k * 15, y + 30 + (k % 3) * 18, 2,
                   Rgb8{40, 34, 30});
        return;
    }
    // Three columns by two rows, widths alternating 14 and 18. As a row has three houses, the
    // second row starts with the other width and the sizes form a checkerboard.
    for (int k = 0; k < 6; ++k)
        house(c, x + 14 + (k % 3) * 24, y + 26 + (k / 3) * 26, 14 + (k % 2) * 4, stone, roof);
    // Comes after the houses because it stands over the middle column of them.
    if (level == 3) tower(c, x + 38, y + 28, 20, 40, stone, roof);
}

// The owner's banner on the upper wall over the city's middle: a pole at `pole` standing on the
// wall and a pennant out to `end`.
void banner(Canvas& c, int pole, int end, int y, Rgb8 side) {
    c.fill(pole, y + 1, 2, 15, kWood);
    c.polygon({{pole + 2, y + 2}, {end, y + 5}, {pole + 2, y + 9}}, side);
    c.line(pole + 2, y + 9, end, y + 5, 1, shade(side, 60));
    c.put(pole, y, kGold);
    c.put(pole + 1, y, kGold);
}

// A flag on a tower, waving in two frames; `left` hangs its cloth to the pole's left.
void smallFlag(Canvas& c, int x, int y, int frame, Rgb8 cloth, bool left) {
    // Both versions keep within columns x + 3 to x + 17: the right-hand cloth runs from x + 5 to x
    // + 15, the left-hand one from x + 16 back to x + 6.
    const int pole = left ? x + 16 : x + 3;
    c.fill(pole, y + 1, 2, 13, kWood);
    // Odd frames lower the tip by two rows, so a cycle of four frames waves twice.
    const int wave = (frame % 2) ? 2 : 0, tip = left ? pole - 10 : pole + 12;
    const int base = left ? pole : pole + 2;
    c.polygon({{base, y + 2}, {tip, y + 4 + wave}, {base, y + 9}}, cloth);
}

// The owner's shield over the gate: 16 x 24 with a glint that moves along its top.
void emblem(Canvas& c, int x, int y, int frame, Rgb8 side) {
    // Centres the 16-pixel shield in the 40-pixel cell and keeps clear pixels around it for the
    // outline.
    const int l = x + 12, t = y + 4;
    c.polygon({{l, t}, {l + 16, t}, {l + 16, t + 13}, {l + 8, t + 23}, {l, t + 13}}, side);
    c.polygon({{l + 8, t + 3}, {l + 13, t + 9}, {l + 8, t + 16}, {l + 3, t + 9}}, shade(side, 150));
    // Frames 0-3 put the glint at l + 2, 5, 8 and 11; being three wide, it ends at l + 13, still
    // on the shield.
    c.fill(l + 2 + frame * 3, t + 1, 3, 2, Rgb8{255, 255, 240});
    c.outline(x, y, 40, 30, kDark);
}

} // namespace

Canvas drawCitySheet(const ArtPalette& palette, Rgb8 stone, Rgb8 roof) {
    namespace ms = mapsheet;
    Canvas c(palette, kCitySheetWidth, kCitySheetHeight);
    // Level 2 is left out: cityBody treats only 0 and 3 specially, so its picture would equal that
    // of level 1.
    for (const int level : {0, 1, 3}) {
        const ms::SheetPoint b = ms::cityBodySource(level);
        cityBody(c, b.x, b.y, level, stone, roof);
    }
    // Every part is drawn on the city's own cells only (a part's sheet cell at its place).
    for (int level = 0; level < 4; ++level) {
        // Level 0 is the razed city and level 1 the wooden palisade; levels 2 and 3 are stone.
        const bool broken = level == 0, wood = level == 1;
        const ms::SheetPoint up = ms::cityUpperWallSource(level), low = ms::cityLowerWallSource(level);
        const ms::SheetPoint left = ms::cityLeftWallSource(level), right = ms::cityRightWallSource(level);
        // The band thickens with the level: 6, 8, 10 and 12 rows.
        const int upW = ms::kCityUpperWall.w, upH = ms::kCityUpperWall.h, band = 6 + 2 * level;
        // The upper wall: its band along the city's top edge, towers at the corners from level 2.
        constexpr int kMerlons = 3;
        // Starting kMerlons rows down keeps the battlements, drawn above the band, inside this
        // part's cell.
        wallBand(c, up.x, up.y + kMerlons, upW, band, stone, broken, wood);
        if (level >= 2) {
            const int tw = 10 + 2 * (level - 2);
            tower(c, up.x, up.y, tw, upH, stone, roof);
            tower(c, up.x + upW - tw, up.y, tw, upH, stone, roof);
        }
        // The side walls run down from under the upper wall's band.
        const int sideTop = kMerlons + band, sideH = ms::kCityLeftWall.h - sideTop;
        sideWall(c, left.x, left.y + sideTop, ms::kCityLeftWall.w, sideH, stone, broken, wood, true);
        sideWall(c, right.x, right.y + sideTop, ms::kCityRightWall.w, sideH, stone, broken, wood, false);
        // The lower wall with its gate, and tower stubs at the corners from level 2.
        const int lowW = ms::kCityLowerWall.w, lowH = ms::kCityLowerWall.h;
        wallBand(c, low.x, low.y + 3, lowW, lowH - 3, stone, broken, wood);
        // Cut after the wall is painted, since it replaces wall pixels. A razed wall gets no gate.
        if (!broken) c.fill(low.x + lowW / 2 - 6, low.y + 5, 12, lowH - 5, kDark);
        if (level >= 2) {
            const int tw = 10 + 2 * (level - 2);
            // The stubs begin at low.y, three rows above the band, and so cover the merlons at
            // both ends.
            c.fill(low.x, low.y, tw, lowH, stone);
            c.fill(low.x + lowW - tw, low.y, tw, lowH, stone);
            c.frame(low.x, low.y, tw, lowH, shade(stone, 50));
            c.frame(low.x + lowW - tw, low.y, tw, lowH, shade(stone, 50));
        }
        for (int k = 0; k < 4 && level > 0; ++k)
            for (int f = 0; f < 3; ++f) {
                // f picks one of three flag places and k one of four frames. The first place flies
                // its cloth to the right, the other two to the left; razed cities have none.
                const ms::SheetPoint at = ms::cityFlagSource(level, f, k);
                smallFlag(c, at.x, at.y, k, shade(roof, 130), f > 0);
            }
    }
    for (int side = 0; side < 8; ++side) {
        const ms::SheetPoint at = ms::cityBannerSource(side);
        for (int level = 1; level < 4; ++level) {
            // Sheet columns of block x: block x + shift.
            const int shift = at.x + ms::kCityBannerShift[level];
            // The city's middle column, counted in block coordinates; adding shift turns it into a
            // sheet column. The pole is two pixels wide, hence the - 1 below.
            const int middle = (ms::kCityFirst + ms::kCityEnd) / 2;
            banner(c, middle - 1 + shift, ms::kCityBannerX1[level] - 2 + shift, at.y, sideColour(side));
        }
    }
    // Emblems cover nine sides, one more than the banners above.
    for (int side = 0; side < 9; ++side)
        for (int j = 0; j < 4; ++j) {
            const ms::SheetPoint at = ms::cityEmblemSource(side, j);
            emblem(c, at.x, at.y, j, sideColour(side));
        }
    return c;
}

const std::vector<std::string>& ruinArtNames() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<std::string> names = {"tomb", "tower", "temple", "cave", "circle", "keep"};
    return names;
}

Canvas drawRuinPicture(const ArtPalette& palette, RuinArt art, Rgb8 colour) {
    Canvas pic(palette, kRuinPictureWidth, kRuinPictureHeight);
    for (int frame = 0; frame < 3; ++frame) {
        // A separate canvas lets clear and outline work on one frame without touching its
        // neighbours in pic.
        Canvas f(palette, 86, 88);
        const bool explored = frame == 1;
        // dark is taken from the already dimmed colour: a component of 200 becomes 140 when
        // explored, and dark is then 77.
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
            // Steps of six give battlements at 26, 32, 38 and 44; the last ends flush with the
            // 22-pixel wall.
            for (int i = 0; i < 22; i += 6) f.fill(26 + i, 2, 4, 4, k);
            f.fill(34, 22, 6, 8, kDark);
            f.fill(33, 46, 8, 18, kDark);
            // Breaks off the upper left corner before the outline is drawn, so the broken edge
            // gets its dark rim too.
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
            // Odd stones start eight rows lower and are six shorter, which staggers both their
            // tops and their feet.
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
        // Must follow the outline. Cutting first would expose a new edge at row 18 and outline it,
        // leaving a dark line across the ruin where the two layers meet.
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
    // The left column holds the standing site and the right one the razed site, four frames down.
    // Razed frames are identical except for the port, whose water keeps moving.
    for (int razed = 0; razed < 2; ++razed)
        for (int frame = 0; frame < 4; ++frame) {
            const int x = razed * 48, y = frame * 48;
            const Rgb8 k = razed ? shade(colour, 60) : colour;
            const int glow = frame % 2;
            switch (art) {
            case SITE_PORT:
                pic.fill(x + 4, y + 26, 40, 8, kWood);
                for (int i = 0; i < 5; ++i) pic.fill(x + 6 + i * 8, y + 34, 3, 10, shade(kWood, 70));
                // The water changes every second frame while the pennant changes on each one, so
                // the four frames of a standing port all differ.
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
                // The mine uses fixed browns and ignores the colour passed in.
                pic.ellipse(x + 24, y + 34, 20, 12, Rgb8{110, 90, 70});
                pic.ellipse(x + 24, y + 38, 7, 7, kDark);
                pic.fill(x + 16, y + 26, 16, 3, kWood);
                // The glint moves left three pixels a frame, from x + 34 to x + 25.
                if (!razed) pic.disc(x + 34 - frame * 3, y + 24, 1, Rgb8{255, 240, 120});
                break;
            case SITE_FORGE:
                pic.fill(x + 8, y + 22, 32, 20, k);
                pic.fill(x + 30, y + 8, 6, 14, shade(k, 80));
                if (!razed) pic.disc(x + 33, y + 6 - glow * 2, 3, Rgb8{240, 120, 30});
                pic.fill(x + 18, y + 30, 10, 12, razed ? kDark : Rgb8{240, 140, 40});
                break;
            case SITE_STABLE:
                // Nothing here depends on the frame, so the stable stands still.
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
            // A charred beam across the razed building, laid before the outline so that it is
            // rimmed as well.
            if (razed) pic.line(x + 6, y + 40, x + 42, y + 10, 2, Rgb8{40, 34, 30});
            pic.outline(x, y, 48, 48, kDark);
        }
    return pic;
}

Canvas drawFlagPicture(const ArtPalette& palette, int side) {
    Canvas pic(palette, kFlagPictureWidth, kFlagPictureHeight);
    const Rgb8 s = sideColour(side);
    // Rows are 18 apart, a 17-pixel flag and one blank line: plain, selected, hero, selected hero.
    const int rows[4] = {1, 19, 37, 55};
    for (int r = 0; r < 4; ++r) {
        const bool selected = r == 1 || r == 3, hero = r >= 2;
        for (int n = 1; n <= 8; ++n) {
            // Numbers 1 to 8 start at x = 1, 19 and so on up to 127.
            const int x = 18 * n - 17, y = rows[r];
            pic.fill(x, y, 17, 17, selected ? shade(s, 150) : s);
            pic.frame(x, y, 17, 17, hero ? kGold : kDark);
            if (hero) pic.frame(x + 1, y + 1, 15, 15, kGold);
            // At scale 2 the digit is 6 x 10, roughly centred in the flag. Selected flags have a
            // lightened face, so their digit turns dark to stay readable.
            pic.digit(x + 5, y + 3, n, 2, selected ? kDark : Rgb8{255, 255, 250});
        }
    }
    // Flight marks: two frames of a small wing.
    for (int k = 0; k < 2; ++k) {
        // Starts at row 73, as the last flag row ends at 71. The wing tips hang below the bar in
        // the first frame and rise above it, one pixel wider, in the second.
        const int y = 73 + 6 * k;
        pic.fill(0, y + 1, 8, 2, Rgb8{240, 240, 250});
        pic.fill(k ? 0 : 1, y + (k ? 0 : 3), k ? 3 : 2, 1, Rgb8{240, 240, 250});
        pic.fill(5, y + (k ? 0 : 3), k ? 3 : 2, 1, Rgb8{240, 240, 250});
    }
    return pic;
}

} // namespace dv3data
