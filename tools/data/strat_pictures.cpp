// STRAT_S.BMP (100 x 125) and STRAT_L.BMP (200 x 250) of a scenario: the whole map as the
// strategic mini-map shows it, each cell's pixels the mean colours of the parts of its tile (ground,
// road, forest) they cover. Cells take pixel columns and rows by the remainder rule the mini-map
// maps cells with, so a cell of the picture is a cell of the map.
#include <array>
#include <map>

#include "tools/data/art_terrain.h"
#include "tools/data/game_output.h"
#include "tools/data/scenario_build.h"
#include "world/map_records.h"

namespace dv3data {

namespace {

// Pixels per cell along one axis: `cells` spans over `pixels`, one more where the remainder fills.
std::vector<int> cellSpans(int pixels, int cells) {
    std::vector<int> spans(static_cast<std::size_t>(cells));
    const int each = pixels / cells, rest = pixels - each * cells;
    int remainder = 0;
    for (int& span : spans) {
        remainder += rest;
        span = each;
        if (remainder >= cells) {
            remainder -= cells;
            ++span;
        }
    }
    return spans;
}

struct Sheets {
    const ArtPalette& palette;
    const ScenarioBuild& b;
    std::map<std::string, Canvas> drawn;

    const Canvas* of(const char (&name)[9]) {
        const std::string file = fieldText(name);
        if (auto it = drawn.find(file); it != drawn.end()) return &it->second;
        const TerrainSource* t = b.terrains->find(file);
        if (!t) return nullptr;
        TerrainLooks looks = looksOf(*b.terrains, *t);
        looks.bShoreGround = true;
        return &drawn.emplace(file, drawTerrainSheet(palette, *t, looks)).first->second;
    }
};

// The colour of a cell's tile at (u, v): ground, then road and forest over it.
platform::Rgb tilePixel(Sheets& sheets, const MapCell& c, int u, int v) {
    const TerrainFileRec& set = sheets.b.terrain->rec;
    uint8_t index = kArtTransparent;
    auto over = [&](const Canvas* sheet, int tile) {
        if (!sheet) return;
        const uint8_t p = sheet->at((tile & 7) * kTileSize + u, ((tile >> 3) & 3) * kTileSize + v);
        if (p != kArtTransparent) index = p;
    };
    const unsigned kind = cellTerrain(c);
    if (kind < kFileTerrains) over(sheets.of(set.szTerrain[kind]), cellVariant(c));
    if (cellFeature(c) == FEATURE_ROAD)
        over(sheets.of(set.szExtra[roadCellTileSet(c) ? 1 : 0]), roadCellTile(c));
    if (cellHasOverlay(c) && cellOverlay(c) < kFileOverlays)
        over(sheets.of(set.szOverlay[cellOverlay(c)]), cellOverlayColumn(c) + 8 * cellOverlayRow(c));
    if (cellFeature(c) == FEATURE_CITY) return {112, 108, 100}; // a city's stones
    return sheets.palette.table()[index];
}

Canvas drawStratPicture(Sheets& sheets, int width, int height) {
    const ScenarioBuild& b = sheets.b;
    Canvas pic(sheets.palette, width, height);
    const std::vector<int> columns = cellSpans(width, b.header.nWidth);
    const std::vector<int> rows = cellSpans(height, b.header.nHeight);
    int py = 0;
    for (int y = 0; y < b.header.nHeight; ++y) {
        int px = 0;
        const int h = rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < b.header.nWidth; ++x) {
            const int w = columns[static_cast<std::size_t>(x)];
            const MapCell& c = b.cells[(static_cast<std::size_t>(y) << b.header.nShift) + x];
            for (int j = 0; j < h; ++j)
                for (int i = 0; i < w; ++i) {
                    // The mean over the part of the tile this pixel covers.
                    std::array<int, 3> sum{};
                    int n = 0;
                    for (int v = j * kTileSize / h; v < (j + 1) * kTileSize / h; v += 2)
                        for (int u = i * kTileSize / w; u < (i + 1) * kTileSize / w; u += 2) {
                            const platform::Rgb k = tilePixel(sheets, c, u, v);
                            sum[0] += k.r, sum[1] += k.g, sum[2] += k.b, ++n;
                        }
                    if (n)
                        pic.put(px + i, py + j,
                                Rgb8{uint8_t(sum[0] / n), uint8_t(sum[1] / n), uint8_t(sum[2] / n)});
                }
            px += w;
        }
        py += h;
    }
    return pic;
}

} // namespace

bool buildScenarioStratPictures(ScenarioBuild& b) {
    const ArtPalette palette(b.ctx.out);
    Sheets sheets{palette, b, {}};
    return drawStratPicture(sheets, 100, 125).save(b.out / "STRAT_S.BMP") &&
           drawStratPicture(sheets, 200, 250).save(b.out / "STRAT_L.BMP");
}

} // namespace dv3data
