/*
 * Paints a palette picture of the current map over whatever the picture already holds. The colour
 * file is decoded into one record per terrain kind plus one for forest; the renderer then builds a
 * height field and draws each cell as shaded relief or as shaped colour bands, with roads and city
 * marks on top. Map size and cells come from the global game state, so a map must be in place
 * first. Rolls are taken from one sequence, so adding, removing or reordering them changes
 * everything drawn afterwards.
 */
#include "setup/strat_map_render.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "world/game_state.h"
#include "world/map_records.h"
#include "world/state_queries.h"

namespace {

// The size of the height buffer, and so the largest map that is drawn.
constexpr int kHeightW = 128, kHeightH = 160;
constexpr int kNoise = 255;
// The smallest cell size at which each of the seven mask columns or rows is used: size 3 uses 0, 3
// and 6, and size 7 uses them all.
constexpr int kThreshold[7] = {1, 4, 6, 3, 7, 5, 2};

// Rows top to bottom, bit 6 the leftmost column.
constexpr uint8_t kShapes[4][7] = {
    {0b0000011, 0b0001111, 0b0011111, 0b0111111, 0b0111111, 0b1111111, 0b1111111},
    {0b1100000, 0b1111000, 0b1111100, 0b1111110, 0b1111110, 0b1111111, 0b1111111},
    {0b1111111, 0b1111111, 0b0111111, 0b0111111, 0b0011111, 0b0001111, 0b0000011},
    {0b1111111, 0b1111111, 0b1111110, 0b1111110, 0b1111100, 0b1111000, 0b1100000},
};

// The picture's own dice: the same seed gives the same rolls on every machine and every run.
struct Dice {
    // Must not be 0, since the shifts would then give 0 for ever; the Renderer constructor
    // replaces a zero seed with 1.
    uint32_t s;
    // Returns 1 to sides, so callers that need an index from 0 subtract 1.
    int roll(int sides) {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return 1 + static_cast<int>(s % static_cast<uint32_t>(sides));
    }
};

// Reads the low byte first on any machine: 0x34, 0x12 gives 0x1234.
uint16_t u16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

void parseRecord(const uint8_t* p, TerrainColourRec& r) {
    for (std::size_t i = 0; i < 7; ++i) r.c[i] = u16(p + 2 * i);
    r.nHeightBase = static_cast<int16_t>(u16(p + 14));
    r.nRoughness = static_cast<int16_t>(u16(p + 16));
    r.nMode = p[18];
    // Pattern bytes later index the seven colours of c, so they are held to 0-6 here.
    for (int i = 0; i < 64; ++i) r.byPattern[i] = static_cast<uint8_t>(std::min<int>(p[19 + i], 6));
}

// The n-th of the mask's columns (or rows) a cell of `size` pixels uses, the last one past them.
int shapeIndex(int n, int size) {
    // For size 3, n = 0, 1, 2 gives 0, 3, 6, and a larger n stays at 6.
    int last = 0;
    for (int c = 0; c < 7; ++c) {
        if (kThreshold[c] > size) continue;
        last = c;
        if (n-- == 0) return c;
    }
    return last;
}

// Picks the mask for a tile with a cut corner: 0 top left, 1 top right, 2 bottom left, 3 bottom
// right. Kind 0 is for terrain and forest tiles, kind 1 for road tiles; -1 means the whole cell is
// filled.
int shapeOf(int kind, int tile) {
    if (kind == 0) {
        switch (tile) {
        case 0:
        case 3:
            return 0;
        case 2:
        case 5:
            return 1;
        case 16:
        case 19:
            return 2;
        case 18:
        case 21:
            return 3;
        default:
            return -1;
        }
    }
    if (kind != 1) return -1;
    switch (tile) {
    case 8:
    case 10:
    case 12:
        return 0;
    case 9:
    case 11:
    case 13:
        return 1;
    case 16:
    case 18:
    case 20:
        return 2;
    case 17:
    case 19:
    case 21:
        return 3;
    default:
        return -1;
    }
}

// Draws one picture. It keeps references to the picture and the colours, so both must outlive it,
// and its height field makes the object over 20 KB, which matters if it is placed on a stack.
class Renderer {
public:
    Renderer(StratPicture& picture, const TerrainColours& colours, uint32_t seed)
        : pic(picture), col(colours), dice{seed != 0 ? seed : 1u} {}

    void run() {
        const int mw = gMapHeader.nWidth, mh = gMapHeader.nHeight;
        // These limits keep h() inside its buffer, and the last cell is looked up to make sure
        // that the map has cells. Otherwise the picture stays as it was.
        if (mw <= 0 || mh <= 0 || mw > kHeightW || mh > kHeightH || !mapCellAt(mw - 1, mh - 1)) return;
        buildHeightField();
        // Pixels left over by the division are spread over the cells: a 100 pixel width and 48
        // cells give 2 pixels each with 4 over, so every 12th cell is 3 wide. When the map has
        // more cells than the picture has pixels, some cells get size 0 and are skipped.
        const int pw = pic.nWidth / mw, ph = pic.nHeight / mh;
        const int rw = pic.nWidth - pw * mw, rh = pic.nHeight - ph * mh;
        int rowRest = 0, py = 0;
        for (int y = 0; y < mh; ++y) {
            rowRest += rh;
            int h = ph;
            if (rowRest >= mh) ++h, rowRest -= mh;
            if (h >= 1) {
                int colRest = 0, px = 0;
                for (int x = 0; x < mw; ++x) {
                    colRest += rw;
                    int w = pw;
                    if (colRest >= mw) ++w, colRest -= mw;
                    if (w >= 1) drawCell(*mapCellAt(x, y), px, py, w, h, x, y);
                    px += w;
                }
            }
            py += h;
        }
    }

private:
    StratPicture& pic;
    const TerrainColours& col;
    Dice dice;
    int8_t height[kHeightW * kHeightH] = {};

    const TerrainColourRec& recordOf(const MapCell& c) const {
        // Terrain numbers past the table use its last record.
        return col.kind[std::min<unsigned>(cellTerrain(c), kColourKinds - 1)];
    }
    bool shaded(const MapCell& c) const { return recordOf(c).nMode == 2; }
    // Does no bounds check, so callers must pass a cell inside the map.
    int8_t& h(int x, int y) { return height[y * kHeightW + x]; }
    static int8_t narrow(int v) { return static_cast<int8_t>(v); }

    // Colours 0-9 count as transparent and leave the base picture visible unless always is set.
    // Points outside the picture are dropped.
    void plot(int x, int y, uint16_t colour, bool always = false) {
        if ((always || colour > 9) && x >= 0 && y >= 0 && x < pic.nWidth && y < pic.nHeight)
            pic.at(x, y) = static_cast<uint8_t>(colour);
    }

    // Averages the cell with its neighbours inside the map, four cells at a corner and nine in the
    // middle. A position off the map is first moved to the nearest edge cell, so slopeClass may
    // ask one step outside.
    int averageHeight(int x, int y) {
        x = std::clamp<int>(x, 0, gMapHeader.nWidth - 1);
        y = std::clamp<int>(y, 0, gMapHeader.nHeight - 1);
        int sum = h(x, y), n = 1;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if ((dx || dy) && mapInBounds(x + dx, y + dy)) sum += h(x + dx, y + dy), ++n;
        return sum / n;
    }

    // Classifies the change in smoothed height over one diagonal step down and right, taken at
    // quadrant q (0 top left, 1 top right, 2 bottom left, 3 bottom right). Going from 12 to 8
    // gives -4 and class 1; level ground is class 3.
    int slopeClass(int x, int y, int q) {
        static constexpr int kFirst[4][2] = {{-1, -1}, {0, -1}, {-1, 0}, {0, 0}};
        static constexpr int kSecond[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        const int d = averageHeight(x + kSecond[q][0], y + kSecond[q][1]) -
                      averageHeight(x + kFirst[q][0], y + kFirst[q][1]);
        if (d <= -6) return 0;
        if (d <= -3) return 1;
        if (d <= -1) return 2;
        if (d == 0) return 3;
        if (d <= 2) return 4;
        if (d <= 5) return 5;
        return 6;
    }

    // The passes change heights in place, so a cell sees the new heights of neighbours already
    // visited. Both the scan order and the order of the passes shape the result.
    void buildHeightField() {
        const int mw = gMapHeader.nWidth, mh = gMapHeader.nHeight;
        int noise[kNoise];
        for (int& n : noise) n = dice.roll(5) - 1;
        int k = 0;
        // Cycles through the noise table, and the position carries on from pass to pass. A cell
        // that skips its call shifts the values all later cells get.
        auto next = [&] {
            const int n = noise[k];
            k = k + 1 >= kNoise ? 0 : k + 1;
            return n;
        };
        // Unshaded cells keep this 9, or 6 under a road, and still count in their neighbours'
        // averages.
        std::memset(height, 9, sizeof height);
        auto each = [&](auto f) {
            for (int y = 0; y < mh; ++y)
                for (int x = 0; x < mw; ++x) f(x, y, *mapCellAt(x, y));
        };
        each([&](int x, int y, const MapCell& c) {
            const TerrainColourRec& r = recordOf(c);
            // With base 10 and noise 3, a rough cell gets 22 and a smooth one 13; a road then
            // lowers 22 to 14.
            if (shaded(c))
                h(x, y) = narrow(next() * (r.nRoughness ? 4 : 1) + static_cast<int8_t>(r.nHeightBase & 0xFF));
            if (cellFeature(c) == FEATURE_ROAD) h(x, y) = narrow(h(x, y) * 2 / 3);
        });
        each([&](int x, int y, const MapCell& c) {
            // Moves one cell in four halfway to its local average: height 22 with average 12
            // becomes 17.
            if (x % 2 == 0 && y % 2 == 0 && shaded(c)) h(x, y) = narrow((averageHeight(x, y) + h(x, y)) / 2);
        });
        // Only the map's own cells: the rest of the buffer has no cell to take a colour from.
        each([&](int x, int y, const MapCell& c) {
            const TerrainColourRec& r = recordOf(c);
            if (!shaded(c) || r.nRoughness == 0 || r.nHeightBase > h(x, y)) return;
            // Noise is 0-4, so a roughness of 2 raises about two cells in five by half, such as 20
            // to 30.
            if (next() < r.nRoughness) h(x, y) = narrow(h(x, y) * 3 / 2);
            if (cellFeature(c) == FEATURE_ROAD) h(x, y) = narrow(h(x, y) / 2);
        });
        for (int pass = 0; pass < 2; ++pass)
            each([&](int x, int y, const MapCell& c) {
                if (shaded(c) && recordOf(c).nRoughness != 0)
                    h(x, y) = narrow((averageHeight(x, y) + h(x, y)) / 2);
            });
    }

    // Gives each quadrant four colour slots: two of its own slope class and one of each
    // neighbouring class, held to 0-6 at the ends. Eight picks per quadrant are then repeated over
    // its pixels. This takes 28 rolls whatever the cell's size.
    void drawShaded(const TerrainColourRec& r, int px, int py, int w, int h, int x, int y) {
        uint16_t colours[4][4];
        int sequence[4][8], counter[4] = {};
        for (int q = 0; q < 4; ++q) {
            const int s = slopeClass(x, y, q);
            colours[q][0] = colours[q][1] = r.c[s];
            colours[q][2] = r.c[s == 0 ? s : s - 1];
            colours[q][3] = r.c[s == 6 ? s : s + 1];
            sequence[q][0] = 0;
            for (int i = 1; i < 8; ++i) sequence[q][i] = dice.roll(4) - 1;
        }
        for (int dx = 0; dx < w; ++dx)
            for (int dy = 0; dy < h; ++dy) {
                // The middle column and row belong to the left and top: at width 4, columns 0-2
                // are left and only 3 is right.
                const int q = (dx > w / 2 ? 1 : 0) + (dy > h / 2 ? 2 : 0);
                plot(px + dx, py + dy, colours[q][sequence[q][counter[q]]], true);
                counter[q] = (counter[q] + 1) % 8;
            }
    }

    void drawCell(const MapCell& c, int px, int py, int w, int h, int x, int y) {
        // An overlay replaces the terrain's colours and tile, and also keeps roads and city marks
        // from being drawn.
        const bool forest = cellHasOverlay(c) != 0;
        const TerrainColourRec& r = forest ? col.forest : recordOf(c);
        const int tile = forest ? static_cast<int>(cellOverlayColumn(c) | cellOverlayRow(c) << 3)
                                : static_cast<int>(cellVariant(c));
        if (r.nMode == 2) {
            drawShaded(r, px, py, w, h, x, y);
        } else {
            for (int dx = 0; dx < w; ++dx)
                for (int dy = 0; dy < h; ++dy) {
                    const int X = px + dx, Y = py + dy;
                    const int band = cellShapeBand(dx, dy, w, h, tile);
                    // The pattern follows picture coordinates, not cell coordinates, so it runs on
                    // across cell borders.
                    const uint16_t pattern = r.c[r.byPattern[X % 8 + 8 * (Y % 8)]];
                    // Mode 0 fills the whole cell with the first colour; modes 1 and 3-8 use it
                    // only outside the tile's shape. Modes above 8 paint nothing.
                    if (r.nMode == 0 || band == 0) {
                        if (r.nMode <= 8) plot(X, Y, r.c[0]);
                        continue;
                    }
                    switch (r.nMode) {
                    case 1:
                        plot(X, Y, pattern);
                        break;
                    case 3:
                        plot(X, Y, r.c[band]);
                        break;
                    case 4:
                        plot(X, Y, r.c[band == 2 ? 2 : 1]);
                        break;
                    case 5:
                        plot(X, Y, r.c[1]);
                        break;
                    case 6:
                        // Picks one of colours 1-4 with a fresh roll for each pixel.
                        plot(X, Y, r.c[dice.roll(4)]);
                        break;
                    case 7:
                        plot(X, Y, band == 1 ? r.c[dice.roll(4)] : r.c[band == 2 ? 5 : 6]);
                        break;
                    case 8:
                        plot(X, Y, band == 1 ? pattern : r.c[band == 2 ? 4 : 5]);
                        break;
                    default:
                        break;
                    }
                }
        }
        if (!forest) drawFeature(c, px, py, w, h, x, y);
    }

    void drawFeature(const MapCell& c, int px, int py, int w, int h, int x, int y) {
        const unsigned feature = cellFeature(c);
        if (feature == FEATURE_ROAD) {
            for (int dx = 0; dx < w; ++dx)
                for (int dy = 0; dy < h; ++dy)
                    if (cellShapeInside(1, dx, dy, w, h, static_cast<int>(roadCellTile(c))))
                        plot(px + dx, py + dy, col.nRoad, true);
            return;
        }
        if (feature != FEATURE_NONE && feature != FEATURE_CITY && feature != FEATURE_SITE) return;
        // The lookup by position decides whether there is a city, so a cell without a city feature
        // can still carry a mark.
        const int16_t city = cityAt(static_cast<int16_t>(x), static_cast<int16_t>(y));
        if (city < 0) return;
        // The corner of this cell nearest the middle of the city's 2 x 2 block.
        const bool right = x == g.City[city].nX, bottom = y == g.City[city].nY;
        // The city's stored position is the upper left cell of its block, whose mark sits in its
        // lower right corner. In a 3 x 3 cell there, pixels (2,2), (1,2) and (2,1) are marked, and
        // the other cells mirror this.
        const int cx = right ? w - 1 : 0, cy = bottom ? h - 1 : 0;
        const int sx = right ? -1 : 1, sy = bottom ? -1 : 1;
        plot(px + cx, py + cy, col.nCityMark);
        if (w > 1) plot(px + cx + sx, py + cy, col.nCityMark);
        if (h > 1) plot(px + cx, py + cy + sy, col.nCityMark);
    }
};

} // namespace

bool parseTerrainColours(const std::vector<uint8_t>& bytes, TerrainColours& out) {
    // The offsets below are fixed, so the exact size is checked before anything is read, and out
    // is untouched on a mismatch.
    if (bytes.size() != kTerrainColourFileSize) return false;
    out.nRoad = u16(&bytes[0]);
    out.nCityMark = u16(&bytes[2]);
    for (int t = 0; t < kColourKinds; ++t) parseRecord(&bytes[8 + 84 * t], out.kind[t]);
    parseRecord(&bytes[1858], out.forest);
    return true;
}

bool cellShapeInside(int kind, int dx, int dy, int w, int h, int tile) {
    // A single pixel would always read the mask's top left bit, and a tile cut at that corner
    // would vanish.
    if (w == 1 && h == 1) return true;
    const int shape = shapeOf(kind, tile);
    if (shape < 0) return true;
    const int column = shapeIndex(dx, w), row = shapeIndex(dy, h);
    // For a top left cut at 3 x 3, pixel (0,0) reads bit 6 of the first row and is outside, while
    // (2,0) reads bit 0 and is inside.
    return (kShapes[shape][row] >> (6 - column) & 1) != 0;
}

// Returns 0 outside the tile's shape, 1 for its body, 2 for an edge facing up or left and 3 for
// one facing down or right. Corner tiles split the two edge bands along a diagonal. For tile 8 at
// width 4, columns 0-2 are band 2 and column 3 is band 1.
int cellShapeBand(int dx, int dy, int w, int h, int tile) {
    if (!cellShapeInside(0, dx, dy, w, h, tile)) return 0;
    const int w2 = w / 2, h2 = h / 2;
    switch (tile) {
    case 0:
    case 3:
        return dy <= h2 || dx <= w2 ? 2 : 1;
    case 1:
    case 4:
        return dy <= h2 ? 2 : 1;
    case 2:
    case 5:
        if (dy <= h2) return dy < h - dx ? 2 : 3;
        return dx >= w2 ? 3 : 1;
    case 6:
    case 22:
        return dy >= h2 && dx >= w2 ? 3 : 1;
    case 7:
    case 23:
        if (dy >= h2 && dx <= w2) return dy >= h - dx ? 2 : 3;
        return 1;
    case 8:
    case 11:
        return dx <= w2 ? 2 : 1;
    case 10:
    case 13:
        return dx >= w2 ? 3 : 1;
    case 14:
    case 30:
        if (dy <= h2 && dx >= w2) return dy >= h - dx ? 2 : 3;
        return 1;
    case 15:
    case 31:
        return dy <= h2 && dx <= w2 ? 2 : 1;
    case 16:
    case 19:
        if (dx <= w2) return dy < h - dx ? 2 : 3;
        return dy >= h2 ? 3 : 1;
    case 17:
    case 20:
        return dy >= h2 ? 3 : 1;
    case 18:
    case 21:
        return dx >= w2 || dy >= h2 ? 3 : 1;
    default:
        return 1;
    }
}

void renderStratPicture(StratPicture& picture, const TerrainColours& colours, uint32_t seed) {
    // Pixels are written without checking the buffer's length, so a picture with too small a
    // buffer is left unchanged.
    if (picture.nWidth <= 0 || picture.nHeight <= 0 ||
        picture.pixels.size() < static_cast<std::size_t>(picture.nWidth) * picture.nHeight)
        return;
    auto renderer = std::make_unique<Renderer>(picture, colours, seed);
    renderer->run();
}
