// Stand-in until the map view is built: keeps the saved block, draws nothing, follows nothing.
#include "mapscreen/map_view.h"

#include "engine/file.h"
#include "world/map_records.h"

MapView gMapView;

bool MapView::setup(int16_t, int16_t, int16_t, int16_t, MapPostDrawFn) {
    return true;
}
void MapView::setMargins(uint16_t, uint16_t, uint16_t, uint16_t) {}
bool MapView::isTileInView(int16_t, int16_t, bool) const {
    return false;
}
bool MapView::isTileNearView(int16_t, int16_t) const {
    return false;
}
void MapView::centreOn(int16_t, int16_t, int16_t, int16_t) {}
void MapView::setOrigin(int16_t, int16_t, int16_t, int16_t) {}

void MapView::getVisibleArea(int16_t* x, int16_t* y, int16_t* w, int16_t* h, int16_t* px, int16_t* py) const {
    for (int16_t* out : {x, y, w, h, px, py})
        if (out) *out = 0;
}

void MapView::waitForRedraw() {}
void MapView::invalidateAll() {}
void MapView::render() {}
void MapView::save(xcFile& file) {
    file.xWrite(nSaved, sizeof nSaved);
}

void MapView::load(xcFile& file) {
    uint16_t words[kMapViewSaveWords] = {};
    if (file.xRead(words, sizeof words) == sizeof words)
        for (int i = 0; i < kMapViewSaveWords; ++i) nSaved[i] = words[i];
}

uint8_t getUnexploredNeighbours(int16_t x, int16_t y, int16_t bShown) {
    static constexpr int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    static constexpr int kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    uint8_t mask = 0;
    for (int d = 0; d < 8; ++d) {
        const MapCell* cell = mapCellAt(x + kDx[d], y + kDy[d]);
        const unsigned seen = !cell ? 0 : (bShown == 1 ? cellViewExplored(*cell) : cellExplored(*cell));
        if (!seen) mask = static_cast<uint8_t>(mask | (1u << d));
    }
    return mask;
}

bool followMove(int16_t, int16_t, int16_t, bool) {
    return false;
}
