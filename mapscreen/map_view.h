#pragma once
// The scrolling map window: where it lies on the screen, which map cell is at its top-left corner
// and at which pixel offset, its margins, and the two tile caches the renderer fills.

#include <array>
#include <cstdint>
#include <vector>

#include "mapscreen/map_tile_cache.h"

class xcFile;

// Called after each frame is painted into its bitmap: (bitmap id, pixel x, pixel y).
using MapPostDrawFn = void (*)(int16_t bitmap, int16_t px, int16_t py);

inline constexpr int kMapViewSaveWords = 22;  // the view's block of a save game: 44 bytes
inline constexpr int16_t kMapTile = 48;       // pixels of a map tile, both ways
inline constexpr int32_t kMapWorkBitmap = 39; // the off-screen picture of the view
inline constexpr int16_t kNoPrevious = -1;    // previous-frame words before the first frame (0xFFFF)

class MapView {
public:
    MapView() = default;
    MapView(const MapView&) = delete;
    MapView& operator=(const MapView&) = delete;

    bool setup(int16_t x, int16_t y, int16_t width, int16_t height, MapPostDrawFn pfnPostDraw);
    void setMargins(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom);
    bool isTileInView(int16_t x, int16_t y, bool bInsideMargins) const;
    bool isTileNearView(int16_t x, int16_t y) const;
    void centreOn(int16_t x, int16_t y, int16_t px, int16_t py); // setCentre once set up
    void setCentre(int16_t x, int16_t y, int16_t px, int16_t py);
    void scrollBy(int16_t dx, int16_t dy, int16_t dpx, int16_t dpy); // applyScroll once set up
    void applyScroll(int16_t dx, int16_t dy, int16_t dpx, int16_t dpy);
    // Clamped so the view stays on the map: the last column and row never show.
    void setOrigin(int16_t x, int16_t y, int16_t px, int16_t py);
    // The visible cell rectangle and, when asked, the pixel offsets inside its first cell.
    void getVisibleArea(int16_t* x, int16_t* y, int16_t* w, int16_t* h, int16_t* px = nullptr,
                        int16_t* py = nullptr) const;
    void getViewTiles(int16_t* w, int16_t* h) const;
    void screenToTile(int16_t sx, int16_t sy, int16_t* x, int16_t* y) const;
    void waitForRedraw();
    void invalidateAll();
    void render();           // one frame (map_render.cpp)
    void save(xcFile& file); // writes exactly kMapViewSaveWords little-endian words
    void load(xcFile& file); // reads them back, re-centred for the current screen size

    MapPostDrawFn pfnPostDraw = nullptr;
    uint32_t bSetUp = 0;
    uint32_t bDrawn = 0;
    uint32_t bBlank = 0; // the next render fills the view with colour 10
    uint16_t nScreenX = 0, nScreenY = 0;
    int16_t nWidth = 0, nHeight = 0;
    int16_t nTilesW = 0, nTilesH = 0;
    int16_t nRemW = 0, nRemH = 0;
    int16_t nCols = 0, nRows = 0; // tiles held in the caches
    uint16_t nCacheW = 0, nCacheH = 0;
    int16_t nOriginX = 0, nOriginY = 0;
    int16_t nRightX = 0, nBottomY = 0; // inclusive
    int16_t nPixelX = 0, nPixelY = 0;
    uint16_t nMarginL = 0, nMarginR = 0, nMarginT = 0, nMarginB = 0;
    int16_t nAnimFrame = 0; // 0..15
    int16_t nSlowFrame = 0; // 0..15
    std::vector<TileCacheRec> pCache;
    StackViewRec Stack[8] = {};
    uint8_t bInvalidate = 0;
    uint8_t bFullRedraw = 1;
    int16_t nPrevOriginX = kNoPrevious, nPrevOriginY = kNoPrevious;
    int16_t nPrevPixelX = kNoPrevious, nPrevPixelY = kNoPrevious;
    std::vector<TileCacheRec> pPrevCache;
    uint32_t nCacheBytes = 0;
    std::vector<uint8_t> byDirty; // per cache tile: repaint it this frame

    // What the last frame repainted: every tile, or this many one by one.
    bool lastFrameFull() const { return bLastFull; }
    int lastFrameTiles() const { return nLastTiles; }

private:
    void deriveSizes();
    void blitToScreen();
    bool bLastFull = false;
    int nLastTiles = 0;
};

extern MapView gMapView;
// False where nobody sees the screen (the headless driver): a frame is counted as drawn, nothing painted.
extern bool gMapViewPaints;

// Neighbour bit of the eight cells around one: 0 north, then clockwise.
inline constexpr int kNeighbourDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
inline constexpr int kNeighbourDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

// The edge piece for a mask of neighbours (bit order as above): -1, or 0-14 by the full corners.
extern const std::array<int8_t, 256> gEdgePieceTable;
inline constexpr int8_t kEdgePieceDark = 7; // all four corners: a black tile

// Bit d set for each neighbour that lies off the map or whose view bit is clear: the shown bit
// (0x1000 of wFeature) when bShown is 1, else the side-level bit (0x800).
uint8_t getUnexploredNeighbours(int16_t x, int16_t y, int16_t bShown);
// Bit d set for each neighbour off the map or fogged.
uint8_t getFoggedNeighbours(int16_t x, int16_t y);
// The cell is shown, or its unexplored neighbours leave it short of a black tile.
bool isCellShown(int16_t x, int16_t y);
// Whether a screen point lies in the view's scrolling border; dx, dy -1, 0 or 1.
bool getEdgeZone(int16_t sx, int16_t sy, int16_t* dx, int16_t* dy);

// Whether a move of the side at (x, y) is shown by g.nWatchMode; unless bNoCentre, a shown move
// also centres the view there.
bool followMove(int16_t side, int16_t x, int16_t y, bool bNoCentre);
