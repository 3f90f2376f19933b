#pragma once
// The main map view: where on the map the screen looks, and its saved block.

#include <cstdint>

class xcFile;

// Called after each frame is painted into its bitmap: (bitmap id, pixel x, pixel y).
using MapPostDrawFn = void (*)(int16_t bitmap, int16_t px, int16_t py);

inline constexpr int kMapViewSaveWords = 22; // the view's block of a save game: 44 bytes

class MapView {
public:
    bool setup(int16_t x, int16_t y, int16_t width, int16_t height, MapPostDrawFn pfnPostDraw);
    void setMargins(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom);
    bool isTileInView(int16_t x, int16_t y, bool bInsideMargins) const;
    bool isTileNearView(int16_t x, int16_t y) const;
    void centreOn(int16_t x, int16_t y, int16_t px, int16_t py);
    void setOrigin(int16_t x, int16_t y, int16_t px, int16_t py);
    // The visible cell rectangle and, when asked, the pixel offsets inside its first cell.
    void getVisibleArea(int16_t* x, int16_t* y, int16_t* w, int16_t* h, int16_t* px = nullptr,
                        int16_t* py = nullptr) const;
    void waitForRedraw();
    void invalidateAll();
    void render();
    void save(xcFile& file); // writes exactly kMapViewSaveWords little-endian words
    void load(xcFile& file); // reads them back

private:
    uint16_t nSaved[kMapViewSaveWords] = {};
};

extern MapView gMapView;

// Bit d set for each of the eight neighbours (step order, north first, clockwise) that lies off
// the map or whose view bit is clear: bit 12 of wFeature when bShown is 1, bit 11 when it is 0.
uint8_t getUnexploredNeighbours(int16_t x, int16_t y, int16_t bShown);

// Whether a move of the side at (x, y) is shown by g.nWatchMode; unless bNoCentre, a shown move
// also centres the view there.
bool followMove(int16_t side, int16_t x, int16_t y, bool bNoCentre);
