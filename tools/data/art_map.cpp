// The map view's own sheets, laid out as mapscreen/map_sheets.h says: the edge masks of unexplored
// and fogged cells, the path marks, the status and quest marks, the spell sparkle on the neutral
// army sheet and the item icons. Their bitmap records are in data/resources/map.txt.
#include <cmath>
#include <string>

#include "mapscreen/map_sheets.h"
#include "mapscreen/minimap_sprites.h"
#include "tools/data/art_canvas.h"
#include "tools/data/data_step.h"
#include "tools/data/engine_steps.h"
#include "tools/data/minimap_art.h"

namespace dv3data {
namespace {

namespace ms = mapsheet;

constexpr Rgb8 kNight{6, 6, 10};
constexpr Rgb8 kOutline{20, 16, 12};
constexpr Rgb8 kGoldLight{255, 228, 120};
constexpr Rgb8 kGold{214, 166, 40};
constexpr Rgb8 kRust{200, 64, 36};

// 4 x 4 ordered dither threshold 0..15.
int bayer(int x, int y) {
    static constexpr int kM[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return kM[y & 3][x & 3];
}

// How dark a point of a tile is for a set of full corners (NE 1, SE 2, SW 4, NW 8): the corners
// blended across the tile, with a ragged rim that repeats every tile so neighbours meet.
double edgeDarkness(uint8_t corners, int u, int v) {
    const double fx = (u + 0.5) / 48.0, fy = (v + 0.5) / 48.0;
    auto c = [corners](uint8_t bit) { return (corners & bit) ? 1.0 : 0.0; };
    const double top = c(8) * (1 - fx) + c(1) * fx, bottom = c(4) * (1 - fx) + c(2) * fx;
    const double d = top * (1 - fy) + bottom * fy;
    const double pi = 3.14159265358979;
    const double rag = 0.07 * std::sin(2 * pi * u / 16.0 + 1.3) + 0.06 * std::sin(2 * pi * v / 12.0) +
                       0.04 * std::sin(2 * pi * (u + v) / 24.0);
    return d + rag;
}

// Rows 0-1: unexplored pieces, black where dark with a dithered rim. Rows 2-3: fog masks.
bool edgeSheet(const ArtPalette& pal, const std::filesystem::path& out) {
    Canvas c(pal, ms::kEdgeSheetW, ms::kEdgeSheetH);
    for (int piece = 0; piece < 16; ++piece) {
        const uint8_t corners = ms::kEdgePieceCorners[piece];
        for (int v = 0; v < ms::kTile; ++v)
            for (int u = 0; u < ms::kTile; ++u) {
                const double d = piece == 7 ? 1.0 : edgeDarkness(corners, u, v);
                // Solid beyond 0.56, a dithered rim from 0.4.
                const double rim = (d - 0.40) / 0.16;
                const bool dark = d >= 0.56 || (rim > 0 && rim * 16 > bayer(u, v));
                if (dark) c.put(ms::edgeX(piece) + u, ms::darkEdgeY(piece) + v, kNight);
                const double fogRim = (d - 0.30) / 0.3;
                const bool fog = d >= 0.6 || (fogRim > 0 && fogRim * 16 > bayer(u + 1, v + 2));
                if (fog) c.put(ms::edgeX(piece) + u, ms::fogEdgeY(piece) + v, kNight);
            }
    }
    return c.save(out / "EDGES.BMP");
}

// The step toward a direction code 1-8 (N clockwise).
ArtPoint stepOf(int code) {
    static constexpr ArtPoint kSteps[8] = {{0, -1}, {1, -1}, {1, 0},  {1, 1},
                                           {0, 1},  {-1, 1}, {-1, 0}, {-1, -1}};
    return kSteps[(code - 1) & 7];
}

void arrow(Canvas& c, int ox, int oy, int code, int in, Rgb8 colour) {
    const int cx = ox + 16, cy = oy + 16;
    const ArtPoint from = stepOf(in + 1), to = stepOf(code);
    // The trail from the cell the path comes from, then a head toward the next cell.
    const int tx = cx + to.x * 11, ty = cy + to.y * 11;
    const int fx = cx + from.x * 13, fy = cy + from.y * 13;
    c.line(fx, fy, cx, cy, 4, kOutline);
    c.line(cx, cy, tx, ty, 4, kOutline);
    c.line(fx, fy, cx, cy, 2, shade(colour, 80));
    c.line(cx, cy, tx, ty, 2, colour);
    // Head: a triangle at the tip.
    const double len = std::sqrt(double(to.x * to.x + to.y * to.y));
    const double dx = to.x / len, dy = to.y / len;
    const ArtPoint tip{int(std::lround(tx + dx * 4)), int(std::lround(ty + dy * 4))};
    const ArtPoint left{int(std::lround(tx - dy * 5 - dx * 2)), int(std::lround(ty + dx * 5 - dy * 2))};
    const ArtPoint right{int(std::lround(tx + dy * 5 - dx * 2)), int(std::lround(ty - dx * 5 - dy * 2))};
    c.polygon({tip, left, right}, colour);
    c.disc(cx, cy, 2, shade(colour, 120));
}

void endMark(Canvas& c, int ox, int oy, Rgb8 colour) {
    const int cx = ox + 16, cy = oy + 16;
    c.disc(cx, cy, 9, kOutline);
    c.disc(cx, cy, 8, colour);
    c.disc(cx, cy, 5, kOutline);
    c.disc(cx, cy, 4, shade(colour, 130));
    c.disc(cx, cy, 1, kOutline);
}

// Column code - 1 (+8 beyond this turn's reach), row the incoming direction; (0, 0) the last cell.
bool pathSheet(const ArtPalette& pal, const std::filesystem::path& out) {
    Canvas c(pal, ms::kPathSheetW, ms::kPathSheetH);
    for (int beyond = 0; beyond < 2; ++beyond) {
        const Rgb8 colour = beyond ? kRust : kGoldLight;
        for (int col = 0; col < 8; ++col)
            for (int row = 0; row < 8; ++row) {
                const int ox = (col + 8 * beyond) * ms::kPathSize, oy = row * ms::kPathSize;
                if (col == 0 && row == 0)
                    endMark(c, ox, oy, colour);
                else
                    arrow(c, ox, oy, col + 1, row, colour);
            }
    }
    return c.save(out / "PATHS.BMP");
}

// The small marks: battle order, blessed, diseased, poisoned, invisible; the quest mark; the
// mini-map's markers around them.
bool markSheet(const ArtPalette& pal, const std::filesystem::path& out) {
    Canvas c(pal, minisprite::kMarkSheetW, minisprite::kMarkSheetH);
    drawMiniMapMarkers(c);
    const int y = ms::kMarkY;
    auto box = [&](int k, Rgb8 fill) {
        c.fill(ms::markX(k), y, 8, 8, kOutline);
        c.fill(ms::markX(k) + 1, y + 1, 6, 6, fill);
    };
    box(0, Rgb8{200, 200, 210}); // battle order: a sword
    c.line(ms::markX(0) + 2, y + 5, ms::markX(0) + 5, y + 2, 1, Rgb8{40, 40, 60});
    c.put(ms::markX(0) + 2, y + 3, Rgb8{120, 70, 20});
    box(1, kGold); // blessed: a light
    c.fill(ms::markX(1) + 3, y + 2, 2, 4, Rgb8{255, 255, 230});
    c.fill(ms::markX(1) + 2, y + 3, 4, 2, Rgb8{255, 255, 230});
    box(2, Rgb8{110, 150, 40}); // diseased
    c.put(ms::markX(2) + 2, y + 2, Rgb8{50, 70, 10});
    c.put(ms::markX(2) + 5, y + 4, Rgb8{50, 70, 10});
    c.put(ms::markX(2) + 3, y + 5, Rgb8{50, 70, 10});
    box(3, Rgb8{140, 50, 170}); // poisoned: a drop
    c.fill(ms::markX(3) + 3, y + 2, 2, 4, Rgb8{230, 190, 250});
    box(4, Rgb8{150, 210, 240}); // invisible: an eye
    c.fill(ms::markX(4) + 2, y + 3, 4, 2, Rgb8{30, 60, 90});
    // The quest mark: a gold star.
    const int qx = ms::kQuestMarkX;
    c.polygon({{qx + 4, y},
               {qx + 5, y + 3},
               {qx + 8, y + 3},
               {qx + 6, y + 5},
               {qx + 7, y + 8},
               {qx + 4, y + 6},
               {qx + 1, y + 8},
               {qx + 2, y + 5},
               {qx, y + 3},
               {qx + 3, y + 3}},
              kGoldLight);
    c.outline(qx - 1, y - 1, ms::kQuestMarkW + 2, ms::kQuestMarkH + 2, kOutline);
    return c.save(out / "MARKS.BMP");
}

// The neutral army sheet's background: blank cells, and the spell sparkle in the hero cells.
bool sparkleSheet(const ArtPalette& pal, const std::filesystem::path& out) {
    Canvas c(pal, ms::kArmyColumns * ms::kTile, 2 * ms::kTile);
    for (int f = 0; f < ms::kSparkleFrames; ++f) {
        const int ox = ms::kSparkleX + f * ms::kSparkleSize, oy = ms::kSparkleY;
        for (int k = 0; k < 4; ++k) {
            const double a = (f * 45.0 + k * 90.0) * 3.14159265 / 180.0;
            const int r = 6 + (k + f) % 3 * 3;
            const int sx = ox + 15 + int(std::lround(std::cos(a) * r)),
                      sy = oy + 15 + int(std::lround(std::sin(a) * r));
            const int len = 2 + (f + k) % 3;
            const Rgb8 light = k % 2 ? Rgb8{190, 230, 255} : Rgb8{255, 246, 170};
            c.fill(sx - len, sy, 2 * len + 1, 1, light);
            c.fill(sx, sy - len, 1, 2 * len + 1, light);
            c.put(sx, sy, Rgb8{255, 255, 255});
        }
    }
    return c.save(out / "ARMYNEUT.BMP");
}

// 64 item icons: eight shapes in eight colours.
void itemIcon(Canvas& c, int i) {
    const int ox = (i % ms::kItemColumns) * ms::kItemSize, oy = (i / ms::kItemColumns) * ms::kItemSize;
    static constexpr Rgb8 kColours[8] = {{214, 166, 40}, {190, 196, 206}, {60, 120, 220}, {200, 50, 40},
                                         {60, 170, 80},  {150, 70, 190},  {230, 120, 30}, {80, 200, 200}};
    const Rgb8 k = kColours[(i / 8) % 8], dark = shade(k, 55), light = shade(k, 140);
    const Rgb8 steel{200, 204, 214}, wood{130, 86, 44};
    switch (i % 8) {
    case 0: // sword
        c.line(ox + 9, oy + 23, ox + 24, oy + 8, 3, steel);
        c.line(ox + 8, oy + 18, ox + 14, oy + 24, 2, k);
        c.line(ox + 5, oy + 27, ox + 9, oy + 23, 3, wood);
        break;
    case 1: // shield
        c.polygon(
            {{ox + 7, oy + 6}, {ox + 25, oy + 6}, {ox + 25, oy + 16}, {ox + 16, oy + 27}, {ox + 7, oy + 16}},
            k);
        c.polygon({{ox + 16, oy + 9}, {ox + 21, oy + 14}, {ox + 16, oy + 21}, {ox + 11, oy + 14}}, light);
        break;
    case 2: // ring
        for (int y = -9; y <= 9; ++y)
            for (int x = -9; x <= 9; ++x) {
                const int d2 = x * x + y * y;
                if (d2 <= 64 && d2 > 25) c.put(ox + 16 + x, oy + 19 + y, x + y < 0 ? light : k);
            }
        c.disc(ox + 16, oy + 10, 3, Rgb8{120, 220, 255});
        break;
    case 3: // amulet
        c.line(ox + 9, oy + 5, ox + 16, oy + 16, 1, steel);
        c.line(ox + 23, oy + 5, ox + 16, oy + 16, 1, steel);
        c.disc(ox + 16, oy + 20, 6, k);
        c.disc(ox + 14, oy + 18, 2, light);
        break;
    case 4: // staff
        c.line(ox + 10, oy + 28, ox + 20, oy + 8, 2, wood);
        c.disc(ox + 21, oy + 7, 4, k);
        c.disc(ox + 20, oy + 6, 1, light);
        break;
    case 5: // crown
        c.polygon({{ox + 6, oy + 22},
                   {ox + 6, oy + 10},
                   {ox + 11, oy + 16},
                   {ox + 16, oy + 8},
                   {ox + 21, oy + 16},
                   {ox + 26, oy + 10},
                   {ox + 26, oy + 22}},
                  kGold);
        c.disc(ox + 16, oy + 18, 2, k);
        break;
    case 6: // potion
        c.fill(ox + 14, oy + 6, 4, 6, steel);
        c.disc(ox + 16, oy + 19, 8, k);
        c.disc(ox + 13, oy + 16, 2, light);
        break;
    default: // scroll
        c.fill(ox + 8, oy + 8, 16, 17, Rgb8{232, 214, 168});
        c.fill(ox + 6, oy + 6, 20, 3, Rgb8{200, 176, 120});
        c.fill(ox + 6, oy + 24, 20, 3, Rgb8{200, 176, 120});
        for (int r = 0; r < 3; ++r) c.fill(ox + 11, oy + 12 + 4 * r, 10, 1, dark);
        c.fill(ox + 14, oy + 20, 5, 4, k);
        break;
    }
    c.outline(ox, oy, ms::kItemSize, ms::kItemSize, kOutline);
}

bool itemSheet(const ArtPalette& pal, const std::filesystem::path& out) {
    Canvas c(pal, ms::kItemColumns * ms::kItemSize, 8 * ms::kItemSize);
    for (int i = 0; i < 64; ++i) itemIcon(c, i);
    return c.save(out / "ITEMS.BMP");
}

} // namespace

bool buildMapArt(const DataContext& ctx) {
    const ArtPalette palette(ctx.out);
    const std::filesystem::path out = ctx.out / "ART";
    std::filesystem::create_directories(out);
    return edgeSheet(palette, out) && pathSheet(palette, out) && markSheet(palette, out) &&
           sparkleSheet(palette, out) && itemSheet(palette, out);
}

} // namespace dv3data
