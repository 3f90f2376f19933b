#include "mapscreen/strat_map_fallback.h"

#include <array>

#include "engine/bitmap.h"
#include "engine/bitmap_list.h"
#include "engine/palette.h"
#include "mapscreen/map_sheets.h"
#include "world/map_records.h"

namespace {

constexpr uint8_t kUnknownColour = 10;

// The terrains' sheets, each looked up once a picture: a catalogue look-up for every pixel took
// most of a scenario load.
class TerrainSheets {
public:
    // The pixel of the terrain's first tile at (u, v), or the unknown colour without the sheet. A sea's
    // first tile leaves its shore transparent: there the whole tile (9) of the corner tables shows.
    uint8_t pixel(unsigned terrain, int u, int v) {
        if (terrain >= kTerrains) return kUnknownColour;
        if (!looked_[terrain]) {
            sheet_[terrain] = gBmapList.xFind(mapsheet::kTerrainBase + static_cast<int32_t>(terrain));
            looked_[terrain] = true;
        }
        xcBmap* sheet = sheet_[terrain];
        // Loaded again each pixel: a sheet may share its group with another and give way to it.
        if (!sheet || sheet->xLoad() != 0 || u >= sheet->nWidth || v >= sheet->nHeight) return kUnknownColour;
        const uint8_t pixel = sheet->xPixels()[v * sheet->xPitch() + u];
        constexpr int kWholeX = 1 * mapsheet::kTile, kWholeY = 1 * mapsheet::kTile; // tile 9
        if (pixel != xk_TRANSPARENT || u + kWholeX >= sheet->nWidth || v + kWholeY >= sheet->nHeight)
            return pixel;
        return sheet->xPixels()[(v + kWholeY) * sheet->xPitch() + u + kWholeX];
    }

private:
    static constexpr unsigned kTerrains = 32; // every value of a cell's terrain field
    std::array<xcBmap*, kTerrains> sheet_{};
    std::array<bool, kTerrains> looked_{};
};

} // namespace

bool renderFallbackStratPicture(int32_t id, int16_t w, int16_t h) {
    xcBmap* b = gBmapList.xFind(id);
    if (!b || w <= 0 || h <= 0) return false;
    b->xUnload();
    b->xSet(id, "None", b->nLocation, b->bTransparent != 0, w, h, b->nGroup);
    if (b->xLoad() != 0) return false;
    int32_t pitch = 0;
    uint8_t* p = b->xLock(&pitch, nullptr, nullptr);
    if (!p) return false;
    const int mw = gMapHeader.nWidth > 0 ? gMapHeader.nWidth : 1,
              mh = gMapHeader.nHeight > 0 ? gMapHeader.nHeight : 1;
    TerrainSheets sheets;
    for (int y = 0; y < h; ++y) {
        const int ty = mh * y / h, v = (mh * y % h) * mapsheet::kTile / h;
        const MapCell* c = nullptr;
        for (int x = 0, cellX = -1; x < w; ++x) {
            const int tx = mw * x / w, u = (mw * x % w) * mapsheet::kTile / w;
            if (tx != cellX) c = mapCellAt(cellX = tx, ty);
            p[y * pitch + x] = c ? sheets.pixel(cellTerrain(*c), u, v) : kUnknownColour;
        }
    }
    b->xUnlock();
    return true;
}
