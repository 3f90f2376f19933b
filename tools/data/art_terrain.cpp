#include "tools/data/art_terrain.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "world/terrain_tiles.h"

namespace dv3data {

namespace {

constexpr Rgb8 kGrass{86, 142, 62}; // under the bonus pictures and icons

// Value noise on a lattice of `cell` pixels that repeats every tile, 0..1.
double computeTileNoise(int u, int v, int seed, int cell) {
    const int period = kTileSize / cell;
    const int ix = u / cell, iy = v / cell;
    const double fx = double(u % cell) / cell, fy = double(v % cell) / cell;
    auto at = [&](int x, int y) {
        return artNoise((x % period + period) % period, (y % period + period) % period, seed) / 255.0;
    };
    auto smooth = [](double t) { return t * t * (3 - 2 * t); };
    const double sx = smooth(fx), sy = smooth(fy);
    const double top = at(ix, iy) * (1 - sx) + at(ix + 1, iy) * sx;
    const double bottom = at(ix, iy + 1) * (1 - sx) + at(ix + 1, iy + 1) * sx;
    return top * (1 - sy) + bottom * sy;
}

// The same noise from a table per (seed, cell): every sheet asks for it at every pixel.
double tileNoise(int u, int v, int seed, int cell) {
    struct Table {
        int seed = -1, cell = 0;
        std::vector<double> values;
    };
    static Table tables[256][4];
    Table& t = tables[seed & 255][cell & 3];
    if (t.seed != seed || t.cell != cell) {
        t.seed = seed;
        t.cell = cell;
        t.values.resize(static_cast<std::size_t>(kTileSize) * kTileSize);
        for (int y = 0; y < kTileSize; ++y)
            for (int x = 0; x < kTileSize; ++x)
                t.values[y * kTileSize + x] = computeTileNoise(x, y, seed, cell);
    }
    return t.values[((v % kTileSize + kTileSize) % kTileSize) * kTileSize +
                    (u % kTileSize + kTileSize) % kTileSize];
}

// 4 x 4 ordered dither threshold, -0.5..0.5.
double dither(int u, int v) {
    static constexpr int kM[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (kM[v & 3][u & 3] - 7.5) / 16.0;
}

// How far a pixel of a tile lies on the tile's own terrain: above 0.5 it does. The field is 1 at
// a complete corner and 0 at an incomplete one, the middle of an edge takes the mean of the edge's
// two corners, so two tiles always agree along the edge they share, and the centre takes the mean
// of the four edges. A tile with no complete corner is a round patch; a channel tile a straight
// strip across the tile.
double cornerField(int tile, uint8_t corners, bool water, int u, int v) {
    const double x = u + 0.5 - kTileSize / 2.0, y = v + 0.5 - kTileSize / 2.0;
    if (water && (tile == kLaneNorthSouth || tile == kLaneEastWest))
        return 0.5 + (11.0 - std::abs(tile == kLaneNorthSouth ? x : y)) / 24;
    if (corners == 0) return 0.5 + (21.0 - std::sqrt(x * x + y * y)) / 24;
    auto at = [&](uint8_t c) { return (corners & c) ? 1.0 : 0.0; };
    const double ne = at(CORNER_NE), se = at(CORNER_SE), sw = at(CORNER_SW), nw = at(CORNER_NW);
    const double top = (nw + ne) / 2, bottom = (sw + se) / 2, left = (nw + sw) / 2, right = (ne + se) / 2;
    const double centre = (top + bottom + left + right) / 4;
    const bool east = x >= 0, south = y >= 0;
    const double side = east ? right : left, edge = south ? bottom : top;
    const double vertex = east ? (south ? se : ne) : (south ? sw : nw);
    const double s = std::abs(x) / (kTileSize / 2.0), t = std::abs(y) / (kTileSize / 2.0);
    return (1 - s) * (1 - t) * centre + s * (1 - t) * side + (1 - s) * t * edge + s * t * vertex;
}

// A field with a ragged rim: noise that repeats every tile moves the line, so neighbours meet.
double ragged(double field, int u, int v, double raggedness = 0.32) {
    const double n = 0.6 * tileNoise(u, v, 29, 12) + 0.4 * tileNoise(u, v, 43, 6);
    return field + raggedness * (n - 0.5);
}

// A river tile's field: 1 on the channel's middle line, 0.5 at its banks, which cross every edge
// with an arm where a straight arm would, and the corner water of the sea it flows into. Two arms at
// a right angle bend round the corner between them; a lone arm rises from a spring in the middle.
// The channel's banks are half as ragged as a coast; the sea's corner water as ragged as the sea's.
double riverField(int tile, RiverShape shape, int u, int v) {
    constexpr double kHalfWidth = 12, kEdge = kTileSize / 2.0;
    const double x = u + 0.5 - kEdge, y = v + 0.5 - kEdge;
    const double corner = shape.nCorners ? cornerField(-1, shape.nCorners, false, u, v) : 0.0;
    // The banks meander inside the tile by noise of its own, which fades out toward the edges.
    constexpr double kPi = 3.14159265358979;
    const double inside = std::sin(kPi * (u + 0.5) / kTileSize) * std::sin(kPi * (v + 0.5) / kTileSize);
    const double meander = 5 * inside * (tileNoise(u, v, 101 + tile, 12) - 0.5);
    auto across = [&](double distance, double half) {
        return 0.5 + (half + meander - distance) / (2 * kEdge);
    };
    const uint8_t arms = shape.nArms;
    static constexpr uint8_t kBends[4] = {1 | 2, 2 | 4, 4 | 8, 8 | 1}; // NE, SE, SW, NW
    static constexpr double kBendX[4] = {1, 1, -1, -1}, kBendY[4] = {-1, 1, 1, -1};
    double channel = 0;
    for (int k = 0; k < 4; ++k)
        if (arms == kBends[k] && shape.nCorners == 0) {
            const double r = std::hypot(x - kBendX[k] * kEdge, y - kBendY[k] * kEdge);
            return ragged(across(std::abs(r - kEdge), kHalfWidth), u, v, 0.16);
        }
    static constexpr double kArmX[4] = {0, 1, 0, -1}, kArmY[4] = {-1, 0, 1, 0}; // N, E, S, W
    for (int k = 0; k < 4; ++k) {
        if (!(arms & (1 << k))) continue;
        // Distance to the segment from the middle to the edge's middle.
        const double along = std::clamp(x * kArmX[k] + y * kArmY[k], 0.0, kEdge);
        const double d = std::hypot(x - along * kArmX[k], y - along * kArmY[k]);
        channel = std::max(channel, across(d, kHalfWidth));
    }
    const double r = std::hypot(x, y);
    if (shape.nCorners == 0 && (arms == 1 || arms == 2 || arms == 4 || arms == 8))
        channel = std::max(channel, across(r, 16)); // the spring's pool
    if (shape.nCorners == 0 && arms == 0) channel = across(r, 17);
    return ragged(std::max(corner, channel), u, v, 0.16 + 0.16 * std::clamp(2 * corner, 0.0, 1.0));
}

// Coherent noise 0..1 of a tile's ground: three octaves that repeat every tile, so any two tiles
// meet without a seam, and in the tile's inside, fading out before its rim, noise of the tile's
// variant, so tiles of one kind do not all look alike.
double groundNoise(int u, int v, int seed, int variant) {
    const double n = 0.4 * tileNoise(u, v, seed, 12) + 0.35 * tileNoise(u, v, seed + 1, 6) +
                     0.25 * tileNoise(u, v, seed + 2, 3);
    if (variant == 0) return n;
    constexpr double kPi = 3.14159265358979;
    const double inside = std::sin(kPi * (u + 0.5) / kTileSize) * std::sin(kPi * (v + 0.5) / kTileSize);
    const double own =
        0.6 * tileNoise(u, v, seed + 5 * variant, 12) + 0.4 * tileNoise(u, v, seed + 5 * variant + 1, 6);
    return n + 0.8 * inside * (own - n);
}

// The ground texture: the noise quantised onto five shades by ordered dithering.
Rgb8 speckle(Rgb8 base, int u, int v, int seed, int spread, int variant = 0) {
    const double n = groundNoise(u, v, seed, variant);
    const int level = std::clamp(static_cast<int>(n * 5 + dither(u, v)), 0, 4);
    return shade(base, 100 - spread / 2 + level * spread / 4);
}

// The ground of a terrain at a pixel of one of its tiles; `variant` 0-7 varies the tile's inside.
Rgb8 groundAt(const TerrainSource& t, int u, int v, int frame, int variant = 0) {
    const Rgb8 c = t.colour;
    switch (t.nArt) {
    case ART_SEA:
    case ART_RIVER: {
        // A wavelet in each 12-pixel cell: a short crest with its trough below, lit in two of the
        // four frames and fading in the next, each cell at its own phase, so the loop closes. They
        // stay clear of the tile's rim, where neighbours show other frames.
        const int cx = u / 12, cy = v / 12;
        const int wx = cx * 12 + 4 + artNoise(cx, cy, 71) % 4, wy = cy * 12 + 3 + artNoise(cx, cy, 73) % 6;
        const int phase = (artNoise(cx, cy, 79) + frame) & 3;
        const int dx = std::abs(u - wx);
        if (phase < 3 && v == wy && dx <= 3 - phase / 2) return shade(c, phase == 2 ? 118 : 140);
        if (phase < 2 && v == wy + 1 && dx <= 2) return shade(c, 84);
        return speckle(c, u, v, 7, 12, variant);
    }
    case ART_DUNES: {
        // Wind ripples that bend with the noise, a lit crest and a shadowed lee under each, over broad
        // swells; the tile's rim repeats with the tile, so the sand runs on from tile to tile, and its
        // inside bends by the tile's variant, so no two neighbours look alike.
        constexpr double kPi = 3.14159265358979;
        const double warp =
            7.0 * (groundNoise(u, v, 61, variant) - 0.5) + 3.0 * (tileNoise(u, v, 67, 24) - 0.5);
        const double phase = 2 * kPi * (2.0 * u + 4.0 * v) / kTileSize + warp;
        const double ripple = std::sin(phase), slope = std::cos(phase);
        const double swell = groundNoise(u, v, 53, variant);
        const Rgb8 ground = speckle(shade(c, 92 + static_cast<int>(swell * 16)), u, v, 11, 10, variant);
        const double d = dither(u, v) * 0.12;
        if (ripple + d > 0.9) return shade(ground, 112);
        if (ripple - d < -0.55 && slope > 0) return shade(ground, 86);
        return ground;
    }
    case ART_RIFT:
        return speckle(c, u, v, 13, 40, variant);
    case ART_SNOW: {
        // Drifts: the hollows between them lie in a cool blue shade, their crests catch the light.
        const double n = groundNoise(u, v, 19, variant);
        if (n + dither(u, v) * 0.08 < 0.38) return mix(c, Rgb8{150, 178, 214}, 45);
        if (n + dither(u, v) * 0.08 < 0.45) return mix(c, Rgb8{150, 178, 214}, 22);
        return speckle(c, u, v, 19, 8, variant);
    }
    default:
        return speckle(c, u, v, 23, 18, variant);
    }
}

// A rounded mound: shaded by its slope toward the light, with a dark foot on the lower right.
void mound(Canvas& tile, int cx, int cy, int rx, int ry, Rgb8 c) {
    tile.ellipse(cx + 2, cy + 2, rx, ry, shade(c, 72));
    for (int j = -ry; j <= ry; ++j)
        for (int i = -rx; i <= rx; ++i) {
            const double x = double(i) / rx, y = double(j) / ry, r2 = x * x + y * y;
            if (r2 > 1) continue;
            const double light = -0.55 * x - 0.75 * y + 0.6 * std::sqrt(1 - r2);
            const int level = std::clamp(static_cast<int>((light + 0.9) * 1.7 + dither(i, j)), 0, 3);
            // Lit faces turn toward the grass's light greens, not to grey.
            const Rgb8 ramp[4] = {shade(c, 74), shade(c, 92), mix(c, Rgb8{150, 178, 84}, 35),
                                  mix(c, Rgb8{186, 204, 120}, 50)};
            tile.put(cx + i, cy + j, ramp[level]);
        }
}

// Decorations of one tile, drawn onto the tile's own canvas (origin at the tile's corner).
void decorate(Canvas& tile, const TerrainSource& t, int index) {
    const Rgb8 c = t.colour;
    const int seed = index * 31 + 7;
    auto rnd = [&](int k, int range) { return artNoise(index, k, seed) * range / 256; };
    switch (t.nArt) {
    case ART_LAND:
        for (int k = 0; k < (index % 4) * 3; ++k) {
            const int x = 4 + rnd(2 * k, 40), y = 4 + rnd(2 * k + 1, 40);
            const Rgb8 dot = index % 4 == 1   ? Rgb8{236, 220, 90}
                             : index % 4 == 2 ? Rgb8{150, 140, 120}
                                              : shade(c, 70);
            tile.fill(x, y, 2, 2, dot);
        }
        break;
    case ART_HILLS:
        // Rounded mounds, back ones first, lit from the top left, each with its shadow below.
        for (int k = 0; k < 2; ++k) {
            const int rx = 12 + rnd(k + 11, 5), ry = 8 + rnd(k + 13, 3);
            const int x = k == 0 ? 14 + rnd(k, 8) : 30 + rnd(k, 6),
                      y = k == 0 ? 16 + rnd(k + 5, 4) : 32 + rnd(k + 5, 5);
            mound(tile, x, y, rx, ry, c);
        }
        break;
    case ART_MARSH:
        for (int k = 0; k < 3; ++k) {
            const int x = 8 + rnd(k, 32), y = 8 + rnd(k + 9, 32);
            tile.ellipse(x, y, 6, 3, Rgb8{52, 78, 96});
            tile.line(x + 7, y - 6, x + 7, y, 1, shade(c, 60));
            tile.line(x + 9, y - 4, x + 9, y, 1, shade(c, 60));
        }
        break;
    case ART_RIFT:
        for (int k = 0; k < 3; ++k) {
            const int x = 6 + rnd(k, 36), y = 6 + rnd(k + 4, 36);
            tile.line(x, y, x + 8 - rnd(k + 8, 16), y + 6 + rnd(k + 2, 6), 2, Rgb8{232, 92, 24});
        }
        break;
    case ART_PEAKS:
        // A far ridge behind, a large peak in front: lit west faces, shadowed east faces, snow caps.
        for (int k = 0; k < 2; ++k) {
            const int x = k == 0 ? 32 - rnd(1, 6) : 20 + rnd(2, 6), y = k == 0 ? 34 : 45;
            const int hw = k == 0 ? 13 : 18, ht = k == 0 ? 24 : 34;
            const Rgb8 rock = shade(c, k == 0 ? 88 : 100);
            tile.polygon({{x - hw, y}, {x, y - ht}, {x + hw, y}}, shade(rock, 118));
            tile.polygon({{x, y - ht}, {x + hw, y}, {x + 1, y}}, shade(rock, 68));
            tile.line(x - hw / 2, y - ht / 3, x - 2, y, 1, shade(rock, 95));
            tile.polygon({{x - hw / 3, y - ht * 2 / 3},
                          {x, y - ht},
                          {x + hw / 3, y - ht * 2 / 3},
                          {x, y - ht * 3 / 5}},
                         Rgb8{240, 244, 250});
        }
        break;
    case ART_SNOW:
        if (index % 4 == 2) tile.ellipse(14 + rnd(1, 20), 16 + rnd(2, 16), 7, 3, Rgb8{170, 204, 230});
        for (int k = 0; k < index % 4; ++k)
            tile.line(6 + rnd(k, 30), 10 + rnd(k + 7, 30), 14 + rnd(k, 30), 10 + rnd(k + 7, 30), 1,
                      shade(c, 92));
        break;
    default:
        break;
    }
}

// The ground of one tile, textured and decorated; `looks.ground` gives the texture.
Canvas groundTile(const ArtPalette& palette, const TerrainSource& t, const TerrainLooks& looks, int index,
                  int frame) {
    Canvas tile(palette, kTileSize, kTileSize);
    for (int v = 0; v < kTileSize; ++v)
        for (int u = 0; u < kTileSize; ++u) tile.put(u, v, groundAt(*looks.ground, u, v, frame, index % 8));
    decorate(tile, t, index);
    return tile;
}

bool isWater(const TerrainSource& t) {
    return t.nArt == ART_SEA || t.nArt == ART_RIVER;
}

// A tile where its terrain meets the base ground: the terrain inside the line where `field` (of a
// pixel, ragged) crosses 0.5, the base outside, a dithered band along the line; water gets a foam line and
// a shallow band inside it and a wet rim on the shore; a sea's shore is left transparent unless the
// looks ask for its ground.
template <class Field>
void drawEdgeTile(Canvas& sheet, const TerrainSource& t, const TerrainLooks& looks, int index, int frame,
                  Field field, int ox, int oy) {
    const bool water = isWater(t);
    const bool openShore = t.nArt == ART_SEA && !looks.bShoreGround;
    const TerrainSource& base = *looks.base;
    const Canvas own = groundTile(sheet.palette(), t, looks, index, frame);
    for (int v = 0; v < kTileSize; ++v)
        for (int u = 0; u < kTileSize; ++u) {
            const double d = field(u, v) - 0.5;
            const bool inside = d > 0.07 || (d > -0.07 && d / 0.14 > dither(u, v));
            if (!inside && openShore) {
                sheet.clear(ox + u, oy + v, 1, 1);
            } else if (!inside) {
                const Rgb8 g = groundAt(base, u, v, 0);
                sheet.put(ox + u, oy + v, water && d > -0.1 ? shade(g, 82) : g);
            } else if (water && d < 0.05) {
                sheet.put(ox + u, oy + v, mix(t.colour, Rgb8{236, 244, 248}, 70));
            } else if (water && d < 0.2) {
                // The shallow band under the foam is darker than the open water, a little greener.
                sheet.put(ox + u, oy + v, mix(shade(t.colour, 80), Rgb8{24, 84, 96}, 25));
            } else if (!water && d < 0.05) {
                sheet.put(ox + u, oy + v, shade(groundAt(*looks.ground, u, v, frame), 84));
            } else {
                sheet.putIndex(ox + u, oy + v, own.at(u, v));
            }
        }
}

// The field of a corner tile (of a land kind's edge: `water` false).
auto cornerTileField(int index, uint8_t corners, bool water) {
    return [=](int u, int v) { return ragged(cornerField(index, corners, water, u, v), u, v); };
}

// A corner-tiled sheet (water, hills, marsh and the like): 32 tiles by the corner tables.
void drawCornerSheet(Canvas& sheet, const TerrainSource& t, const TerrainLooks& looks, int frames) {
    for (int f = 0; f < frames; ++f)
        for (int index = 0; index < kSheetColumns * kSheetRows; ++index)
            drawEdgeTile(sheet, t, looks, index, f, cornerTileField(index, cornersOfTile(index), isWater(t)),
                         (index % kSheetColumns) * kTileSize,
                         (index / kSheetColumns) * kTileSize + f * kSheetRows * kTileSize);
}

// A river's sheet in four frames of waves: the tiles of `riverShape`.
void drawRiverSheet(Canvas& sheet, const TerrainSource& t, const TerrainLooks& looks) {
    for (int f = 0; f < kWaterFrames; ++f)
        for (int index = 0; index < kSheetColumns * kSheetRows; ++index) {
            const RiverShape shape = riverShape(index);
            drawEdgeTile(
                sheet, t, looks, index, f,
                [index, shape](int u, int v) { return riverField(index, shape, u, v); },
                (index % kSheetColumns) * kTileSize,
                (index / kSheetColumns) * kTileSize + f * kSheetRows * kTileSize);
        }
}

// A land sheet: plain tiles, and for a kind other than the base ground its edge tiles.
void drawLandSheet(Canvas& sheet, const TerrainSource& t, const TerrainLooks& looks) {
    const bool edges = t.sFile != looks.base->sFile;
    for (int index = 0; index < kSheetColumns * kSheetRows; ++index) {
        const int ox = (index % kSheetColumns) * kTileSize, oy = (index / kSheetColumns) * kTileSize;
        const uint8_t corners = edges ? cornersOfLandTile(index) : 15;
        if (corners != 15)
            drawEdgeTile(sheet, t, looks, index, 0, cornerTileField(index, corners, false), ox, oy);
        else
            sheet.blit(groundTile(sheet.palette(), t, looks, index, 0), 0, 0, kTileSize, kTileSize, ox, oy);
    }
}

// Forest tiles: the same overlapping crowns in every tile, back rows first, each standing where its
// foot lies on the forest, so even a lone forest cell holds a small wood. A crown near an edge
// reaches into the next tile, which draws the same part of it from its own copy of that crown when
// its edge there lies on the forest too: the wood runs on across tiles without a seam.
void drawForestSheet(Canvas& sheet, const TerrainSource& t) {
    struct Crown {
        int x, y, r;
    };
    std::array<Crown, 16> crowns{};
    for (int k = 0; k < 16; ++k)
        crowns[static_cast<std::size_t>(k)] = {
            6 + (k % 4) * 12 + artNoise(0, k, 3) % 5 - 2 + ((k / 4) % 2) * 5,
            8 + (k / 4) * 11 + artNoise(0, k, 4) % 5 - 2, 6 + artNoise(0, k, 5) % 3};
    for (int index = 0; index < kSheetColumns * kSheetRows; ++index) {
        const uint8_t corners = cornersOfTile(index);
        auto onForest = [&](int u, int v) {
            return cornerField(index, corners, false, std::clamp(u, 0, kTileSize - 1),
                               std::clamp(v, 0, kTileSize - 1)) >= 0.62;
        };
        Canvas tile(sheet.palette(), kTileSize, kTileSize);
        for (const Crown& c : crowns)
            for (int dy = -kTileSize; dy <= kTileSize; dy += kTileSize)
                for (int dx = -kTileSize; dx <= kTileSize; dx += kTileSize) {
                    const int x = c.x + dx, y = c.y + dy, r = c.r;
                    if (!onForest(x, y + 6)) continue;
                    // The lanes keep the road's middle twelve pixels clear of crowns and shadows.
                    if (index == kLaneNorthSouth && x + r + 2 > 17 && x - r < 31) continue;
                    if (index == kLaneEastWest && y + r + 3 > 17 && y - r < 31) continue;
                    tile.ellipse(x + 2, y + 5, r, r - 2, shade(t.colour, 45)); // shadow on the floor
                    tile.fill(x - 1, y + 3, 3, 5, Rgb8{84, 56, 30});
                    tile.ellipse(x, y, r, r, shade(t.colour, 70));
                    tile.ellipse(x - 1, y - 1, r - 1, r - 1, t.colour);
                    tile.ellipse(x - 2, y - 3, r / 2, r / 2, mix(t.colour, Rgb8{160, 210, 90}, 45));
                }
        sheet.blit(tile, 0, 0, kTileSize, kTileSize, (index % kSheetColumns) * kTileSize,
                   (index / kSheetColumns) * kTileSize);
    }
}

void roadArm(Canvas& sheet, int ox, int oy, int dx, int dy, Rgb8 c) {
    const int cx = ox + 24, cy = oy + 24;
    const int x0 = dx < 0 ? ox : dx > 0 ? cx : cx - 6;
    const int y0 = dy < 0 ? oy : dy > 0 ? cy : cy - 6;
    const int w = dx ? 24 : 12, h = dy ? 24 : 12;
    sheet.fill(x0, y0, w, h, c);
}

// Packed earth: the road's pixels textured, with two darker ruts along each arm.
void packedEarth(Canvas& sheet, int ox, int oy, uint8_t arms, Rgb8 c) {
    const uint8_t road = sheet.palette().index(c);
    for (int v = 0; v < kTileSize; ++v)
        for (int u = 0; u < kTileSize; ++u) {
            if (sheet.at(ox + u, oy + v) != road) continue;
            // Each arm's ruts run on across the middle to the far ruts, so the tracks of two arms meet.
            const bool ew = (v == 21 || v == 26) && ((u >= 21 && (arms & 2)) || (u <= 26 && (arms & 8)));
            const bool ns = (u == 21 || u == 26) && ((v <= 26 && (arms & 1)) || (v >= 21 && (arms & 4)));
            sheet.put(ox + u, oy + v, ew || ns ? shade(c, 78) : speckle(c, u, v, 41, 18));
        }
}

void drawRoadSheet(Canvas& sheet, const TerrainSource& t) {
    for (int index = 0; index < kSheetColumns * kSheetRows; ++index) {
        const int ox = (index % kSheetColumns) * kTileSize, oy = (index / kSheetColumns) * kTileSize;
        const uint8_t arms = roadArms(index);
        const bool bridge = index == kBridgeEastWest || index == kBridgeNorthSouth;
        const Rgb8 c = bridge ? Rgb8{132, 92, 52} : t.colour;
        const int w = bridge ? 16 : 12;
        if (arms & 1) roadArm(sheet, ox, oy, 0, -1, c);
        if (arms & 2) roadArm(sheet, ox, oy, 1, 0, c);
        if (arms & 4) roadArm(sheet, ox, oy, 0, 1, c);
        if (arms & 8) roadArm(sheet, ox, oy, -1, 0, c);
        sheet.fill(ox + 24 - w / 2, oy + 24 - w / 2, w, w, c);
        if (bridge) {
            const bool ew = index == kBridgeEastWest;
            for (int k = 2; k < kTileSize; k += 5) {
                if (ew)
                    sheet.fill(ox + k, oy + 16, 2, 16, shade(c, 70));
                else
                    sheet.fill(ox + 16, oy + k, 16, 2, shade(c, 70));
            }
            if (ew)
                sheet.fill(ox, oy + 15, kTileSize, 2, Rgb8{70, 48, 26}),
                    sheet.fill(ox, oy + 32, kTileSize, 2, Rgb8{70, 48, 26});
            else
                sheet.fill(ox + 15, oy, 2, kTileSize, Rgb8{70, 48, 26}),
                    sheet.fill(ox + 32, oy, 2, kTileSize, Rgb8{70, 48, 26});
        }
        if (!bridge) packedEarth(sheet, ox, oy, arms, c);
        sheet.outline(ox, oy, kTileSize, kTileSize, shade(c, 60));
    }
}

// Diagonal road tiles replace runs of plain tiles: each of the eight patterns is one polyline
// across its cells, and every tile shows the part of it that crosses its cell.
struct DiagonalPattern {
    int nFirstTile;
    int nCells;
    ArtPoint cells[5]; // cell offsets, with the pattern's top row as row 0
    ArtPoint line[4];  // polyline in pixels from the top-left of the pattern's box
};
constexpr DiagonalPattern kDiagonals[8] = {
    {0, 5, {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}}, {{0, 24}, {24, 24}, {120, 120}, {144, 120}}},
    {5, 5, {{0, 2}, {0, 1}, {1, 1}, {1, 0}, {2, 0}}, {{0, 120}, {24, 120}, {120, 24}, {144, 24}}},
    {10, 5, {{0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}, {{0, 120}, {24, 120}, {120, 24}, {144, 24}}},
    {15, 5, {{0, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 2}}, {{0, 24}, {24, 24}, {120, 120}, {144, 120}}},
    {20, 3, {{0, 1}, {0, 0}, {1, 0}}, {{24, 96}, {24, 72}, {72, 24}, {96, 24}}},
    {23, 3, {{0, 0}, {1, 0}, {1, 1}}, {{0, 24}, {24, 24}, {72, 72}, {72, 96}}},
    {26, 3, {{0, 0}, {0, 1}, {1, 1}}, {{24, 0}, {24, 24}, {72, 72}, {96, 72}}},
    {29, 3, {{0, 1}, {1, 1}, {1, 0}}, {{0, 72}, {24, 72}, {72, 24}, {72, 0}}},
};

void drawDiagonalSheet(Canvas& sheet, const TerrainSource& t) {
    for (const auto& p : kDiagonals) {
        Canvas box(sheet.palette(), 3 * kTileSize, 3 * kTileSize);
        for (int k = 0; k < 3; ++k)
            box.line(p.line[k].x, p.line[k].y, p.line[k + 1].x, p.line[k + 1].y, 12, t.colour);
        box.outline(0, 0, box.width(), box.height(), shade(t.colour, 60));
        for (int c = 0; c < p.nCells; ++c) {
            const int index = p.nFirstTile + c;
            sheet.blit(box, p.cells[c].x * kTileSize, p.cells[c].y * kTileSize, kTileSize, kTileSize,
                       (index % kSheetColumns) * kTileSize, (index / kSheetColumns) * kTileSize);
        }
    }
}

void drawLandmarkSheet(Canvas& sheet, const TerrainSource& t) {
    for (int index = 0; index < kSheetColumns * kSheetRows; ++index) {
        const int ox = (index % kSheetColumns) * kTileSize, oy = (index / kSheetColumns) * kTileSize;
        const Rgb8 c = t.colour, dark = shade(t.colour, 60);
        switch (index % 4) {
        case 0: // three standing stones
            for (int k = 0; k < 3; ++k)
                sheet.fill(ox + 8 + k * 12, oy + 14 + (k % 2) * 4, 7, 24 - (k % 2) * 4, c);
            break;
        case 1: // cairn
            sheet.polygon({{ox + 8, oy + 40}, {ox + 24, oy + 10}, {ox + 40, oy + 40}}, c);
            for (int k = 0; k < 4; ++k) sheet.fill(ox + 12 + k * 6, oy + 30 - k * 4, 8, 2, dark);
            break;
        case 2: // obelisk
            sheet.polygon({{ox + 18, oy + 42},
                           {ox + 21, oy + 8},
                           {ox + 24, oy + 4},
                           {ox + 27, oy + 8},
                           {ox + 30, oy + 42}},
                          c);
            break;
        default: // broken arch
            sheet.fill(ox + 10, oy + 16, 6, 26, c);
            sheet.fill(ox + 32, oy + 22, 6, 20, c);
            sheet.fill(ox + 10, oy + 12, 20, 6, c);
            break;
        }
        sheet.outline(ox, oy, kTileSize, kTileSize, dark);
    }
}

} // namespace

TerrainLooks looksOf(const TerrainSources& all, const TerrainSource& t) {
    auto firstOf = [&](TerrainArt art) -> const TerrainSource* {
        for (const auto& other : all.terrains)
            if (other.nArt == art) return &other;
        return &t;
    };
    const TerrainSource* shore = t.sShore.empty() ? nullptr : all.find(t.sShore);
    return {shore ? shore : firstOf(ART_LAND), t.nArt == ART_PEAKS ? firstOf(ART_HILLS) : &t};
}

Canvas drawTerrainSheet(const ArtPalette& palette, const TerrainSource& t, const TerrainLooks& looks) {
    const int w = kSheetColumns * kTileSize, h = kSheetRows * kTileSize;
    Canvas sheet(palette, w, isWater(t) ? h * kWaterFrames : h);
    const bool land =
        t.rec.nClass == TERRAIN_LAND && (t.nArt == ART_LAND || t.nArt == ART_DUNES || t.nArt == ART_SNOW);
    switch (land ? ART_LAND : t.nArt) {
    case ART_LAND:
        drawLandSheet(sheet, t, looks);
        break;
    case ART_SEA:
        drawCornerSheet(sheet, t, looks, kWaterFrames);
        break;
    case ART_RIVER:
        drawRiverSheet(sheet, t, looks);
        break;
    case ART_ROADS:
        drawRoadSheet(sheet, t);
        break;
    case ART_DIAGONALS:
        drawDiagonalSheet(sheet, t);
        break;
    case ART_FOREST:
        drawForestSheet(sheet, t);
        break;
    case ART_LANDMARKS:
        drawLandmarkSheet(sheet, t);
        break;
    default:
        drawCornerSheet(sheet, t, looks, 1);
        break;
    }
    return sheet;
}

Canvas drawBonusPicture(const ArtPalette& palette, const TerrainSource& t) {
    const Canvas sheet = drawTerrainSheet(palette, t, {&t, &t});
    Canvas pic(palette, 32, 10);
    // The middle of a whole tile (tile 9), over grass for the overlay and road kinds.
    pic.fill(0, 0, 32, 10, kGrass);
    pic.blit(sheet, (9 % kSheetColumns) * kTileSize + 8, (9 / kSheetColumns) * kTileSize + 19, 32, 10, 0, 0);
    pic.frame(0, 0, 32, 10, Rgb8{24, 24, 24});
    return pic;
}

Canvas drawTerrainIcon(const ArtPalette& palette, int icon) {
    const bool big = icon == 0;
    Canvas pic(palette, big ? 48 : 32, big ? 24 : 10);
    const int w = pic.width(), h = pic.height();
    pic.fill(0, 0, w, h, Rgb8{58, 50, 40});
    if (big) {
        pic.polygon({{4, 20}, {16, 5}, {28, 20}}, Rgb8{150, 150, 156});
        pic.polygon({{20, 20}, {32, 8}, {44, 20}}, Rgb8{120, 120, 128});
        pic.fill(2, 20, 44, 2, kGrass);
    } else if (icon == 1) {
        for (int k = 0; k < 4; ++k)
            pic.fill(3 + k * 7, 2 + (k % 2) * 2, 5, 8 - (k % 2) * 2, Rgb8{196, 176, 140});
    } else {
        pic.fill(2, 6, w - 4, 2, kGrass);
        pic.disc(24, 3, 2, Rgb8{240, 210, 80});
    }
    pic.frame(0, 0, w, h, Rgb8{200, 176, 110});
    return pic;
}

} // namespace dv3data
