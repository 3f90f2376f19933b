/*
 * Keeps the geometry of the scrolling map window: the cell and pixel offset at its top left, and
 * the sizes derived from its rectangle. A successful setup comes first, as it fits the work bitmap
 * and tile caches to that rectangle. Centring and scrolling fold their offsets into whole tiles
 * and end in setOrigin, which clamps to the map and recomputes the right and bottom cells. The
 * free functions at the end turn the visibility of a cell's neighbours into an 8-bit mask, which
 * gEdgePieceTable maps to an edge piece.
 */
#include "mapscreen/map_view.h"

#include <array>
#include <cstring>

#include "engine/application.h"
#include "engine/bitmap_list.h"
#include "engine/dialog_stack.h"
#include "engine/file.h"
#include "engine/screen.h"
#include "mapscreen/map_frame.h"
#include "mapscreen/map_sheets.h"
#include "mapscreen/strategic_map.h"
#include "world/game_state.h"
#include "world/map_records.h"

MapView gMapView;
bool gMapViewPaints = true;

namespace {

constexpr uint32_t kMainScreenId = 10;

// Edge pieces by the set of full corners (NE 1, SE 2, SW 4, NW 8), from the sheet's description.
constexpr std::array<int8_t, 16> makePieceByCorners() {
    // Slots start at -1, so a set of corners that no piece claims means no edge piece.
    std::array<int8_t, 16> t{};
    for (auto& p : t) p = -1;
    for (int piece = 0; piece < 15; ++piece)
        t[mapsheet::kEdgePieceCorners[piece]] = static_cast<int8_t>(piece);
    return t;
}
constexpr std::array<int8_t, 16> kPieceByCorners = makePieceByCorners();

constexpr std::array<int8_t, 256> makeEdgeTable() {
    std::array<int8_t, 256> t{};
    for (int m = 0; m < 256; ++m) {
        auto bit = [m](int b) { return (m >> b) & 1; };
        // A corner is full when its diagonal neighbour and the two beside it are all set. Mask
        // 0x1F (N, NE, E, SE, S) fills NE and SE, giving corners 3; mask 0x05 (N and E without NE)
        // fills none.
        const int corners = (bit(0) && bit(1) && bit(2) ? 1 : 0) | (bit(2) && bit(3) && bit(4) ? 2 : 0) |
                            (bit(4) && bit(5) && bit(6) ? 4 : 0) | (bit(6) && bit(7) && bit(0) ? 8 : 0);
        t[static_cast<std::size_t>(m)] = kPieceByCorners[static_cast<std::size_t>(corners)];
    }
    return t;
}

struct ScreenLayout {
    int16_t nScreenWidth, x, y, w, h;
};
constexpr ScreenLayout kMainViewLayouts[] = {
    {640, 0, 0, 528, 480}, {800, 0, 0, 576, 576}, {1024, 0, 0, 816, 768}};

// Moves whole tiles out of a pixel offset so it ends in 0..47.
void normalise(int& tile, int& pixel) {
    if (pixel < 0) {
        // k is the shortfall rounded up to whole tiles: -1 gives k = 1 and pixel 47, -48 gives k =
        // 1 and pixel 0, -50 gives k = 2 and pixel 46.
        const int k = (47 - pixel) / kMapTile;
        tile -= k;
        pixel += kMapTile * k;
    } else if (pixel >= kMapTile) {
        tile += pixel / kMapTile;
        pixel %= kMapTile;
    }
}

// One axis of setOrigin: keep the view on the map; a map smaller than the view starts at 0.
void clampAxis(int& cell, int& pixel, int viewPixels, int tiles, int rem, int mapCells) {
    if (cell < 0) cell = 0, pixel = 0;
    // A view reaching too far is set back to stop where the last column or row begins. On a
    // 100-cell map a 528-pixel view gets cell 88, pixel 0, and a 540-pixel view gets cell 87,
    // pixel 36; both end at map pixel 4752, the start of cell 99.
    if ((viewPixels + pixel) / kMapTile + cell >= mapCells - 1) {
        cell = mapCells - 1 - (rem > 0 ? 1 : 0) - tiles;
        pixel = rem > 0 ? kMapTile - rem : 0;
    }
    // On a map smaller than the view the step above yields a negative cell, so this second test
    // has to follow it.
    if (cell < 0) cell = 0, pixel = 0;
}

bool cellFogged(int x, int y) {
    const MapCell* c = mapCellAt(x, y);
    return !c || cellFog(*c);
}

} // namespace

constinit const std::array<int8_t, 256> gEdgePieceTable = makeEdgeTable();

void MapView::deriveSizes() {
    nTilesW = static_cast<int16_t>(nWidth / kMapTile);
    nTilesH = static_cast<int16_t>(nHeight / kMapTile);
    nRemW = static_cast<int16_t>(nWidth - kMapTile * nTilesW);
    nRemH = static_cast<int16_t>(nHeight % kMapTile);
    // Rounded up, plus one for the part tile that a pixel offset brings in: 528 pixels give 12
    // columns and a cache width of 576, enough for the largest offset, 47 + 528 = 575.
    nCols = static_cast<int16_t>((nWidth + 47) / kMapTile + 1);
    nRows = static_cast<int16_t>((nHeight + 47) / kMapTile + 1);
    nCacheW = static_cast<uint16_t>(nCols * kMapTile);
    nCacheH = static_cast<uint16_t>(nRows * kMapTile);
}

bool MapView::setup(int16_t x, int16_t y, int16_t width, int16_t height, MapPostDrawFn postDraw) {
    bFullRedraw = 1;
    bBlank = 0;
    // The same rectangle again keeps the caches, work bitmap and post-draw callback, and just asks
    // for a full redraw. A new one unloads the work bitmap, and if a later step fails bSetUp stays
    // 0, which turns the guarded methods off.
    if (bSetUp) {
        if (nScreenX == static_cast<uint16_t>(x) && nScreenY == static_cast<uint16_t>(y) && nWidth == width &&
            nHeight == height)
            return true;
        if (xcBmap* work = gBmapList.xFind(kMapWorkBitmap)) work->xUnload();
        bSetUp = 0;
    }
    if (width <= 0 || height <= 0) return false;
    nScreenX = static_cast<uint16_t>(x);
    nScreenY = static_cast<uint16_t>(y);
    nWidth = width;
    nHeight = height;
    deriveSizes();
    nPrevOriginX = nPrevOriginY = nPrevPixelX = nPrevPixelY = kNoPrevious;
    xcBmap* work = gBmapList.xFind(kMapWorkBitmap);
    if (!work) {
        // No entry in the resource container: the work surface is a blank picture of the caches' size.
        xcBmapRecord rec{};
        rec.nId = kMapWorkBitmap;
        std::strcpy(rec.szName, "None");
        rec.nWidth = nCacheW;
        rec.nHeight = nCacheH;
        work = gBmapList.xAdd(rec);
    }
    if (!work || work->xLoad(0) != 0 || work->nWidth < nCacheW || work->nHeight < nCacheH) return false;
    const std::size_t tiles = static_cast<std::size_t>(nCols) * static_cast<std::size_t>(nRows);
    // The three arrays share one index range of nCols * nRows tiles; nCacheBytes is the size of
    // one record cache, not of both.
    pCache.assign(tiles, TileCacheRec{});
    pPrevCache.assign(tiles, TileCacheRec{});
    byDirty.assign(tiles, 0);
    nCacheBytes = static_cast<uint32_t>(tiles * sizeof(TileCacheRec));
    pfnPostDraw = postDraw;
    bSetUp = 1;
    setOrigin(nOriginX, nOriginY, nPixelX, nPixelY); // the visible rectangle of the new size
    return true;
}

void MapView::setMargins(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom) {
    nMarginL = left;
    nMarginT = top;
    nMarginR = right;
    nMarginB = bottom;
}

bool MapView::isTileInView(int16_t x, int16_t y, bool bInsideMargins) const {
    if (!bSetUp) return false;
    const int m = bInsideMargins ? 1 : 0;
    return x >= nOriginX + m * nMarginL && x <= nRightX - m * nMarginR && y >= nOriginY + m * nMarginT &&
           y <= nBottomY - m * nMarginB;
}

bool MapView::isTileNearView(int16_t x, int16_t y) const {
    if (!bSetUp) return false;
    return x >= nOriginX - 1 && x <= nRightX + 1 && y >= nOriginY - 1 && y <= nBottomY + 1;
}

void MapView::centreOn(int16_t x, int16_t y, int16_t px, int16_t py) {
    if (bSetUp) setCentre(x, y, px, py);
}

void MapView::setCentre(int16_t x, int16_t y, int16_t px, int16_t py) {
    // hw and hh are the middle of the area inside the margins, in pixels from the view's corner.
    // For 528 x 480 without margins, hw = 264 puts the origin 5 columns left at offset 0, so the
    // cell spans pixels 240-287; hh = 240 puts it 5 rows up at offset 24, spanning 216-263. Near
    // the map's edge setOrigin may still shift this.
    const int hw = ((nMarginL - nMarginR) * kMapTile + nWidth) / 2;
    const int hh = ((nMarginT - nMarginB) * kMapTile + nHeight) / 2;
    int ox = x - hw / kMapTile, oy = y - hh / kMapTile;
    int opx = px + (hw + 24) % kMapTile, opy = py + (hh + 24) % kMapTile;
    normalise(ox, opx);
    normalise(oy, opy);
    setOrigin(static_cast<int16_t>(ox), static_cast<int16_t>(oy), static_cast<int16_t>(opx),
              static_cast<int16_t>(opy));
}

void MapView::scrollBy(int16_t dx, int16_t dy, int16_t dpx, int16_t dpy) {
    if (bSetUp) applyScroll(dx, dy, dpx, dpy);
}

void MapView::applyScroll(int16_t dx, int16_t dy, int16_t dpx, int16_t dpy) {
    // Offsets may run past a tile here and are folded before setOrigin: offset 40 scrolled by 20
    // becomes one tile and 12 pixels.
    int x = nOriginX + dx, y = nOriginY + dy, px = nPixelX + dpx, py = nPixelY + dpy;
    normalise(x, px);
    normalise(y, py);
    setOrigin(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(px),
              static_cast<int16_t>(py));
}

void MapView::setOrigin(int16_t x, int16_t y, int16_t px, int16_t py) {
    int cx = x, cy = y, cpx = px, cpy = py;
    clampAxis(cx, cpx, nWidth, nTilesW, nRemW, gMapHeader.nWidth);
    clampAxis(cy, cpy, nHeight, nTilesH, nRemH, gMapHeader.nHeight);
    nOriginX = static_cast<int16_t>(cx);
    nOriginY = static_cast<int16_t>(cy);
    nPixelX = static_cast<int16_t>(cpx);
    nPixelY = static_cast<int16_t>(cpy);
    // Counts the column that a pixel offset would uncover, even at offset 0: 528 pixels from cell
    // 5 give 16, which is twelve columns, the same as nCols.
    nRightX = static_cast<int16_t>(cx + nTilesW + (nRemW > 0 ? 1 : 0));
    nBottomY = static_cast<int16_t>(cy + nTilesH + (nRemH > 0 ? 1 : 0));
}

void MapView::getVisibleArea(int16_t* x, int16_t* y, int16_t* w, int16_t* h, int16_t* px, int16_t* py) const {
    if (x) *x = nOriginX;
    if (y) *y = nOriginY;
    if (w) *w = static_cast<int16_t>(nRightX - nOriginX + 1);
    if (h) *h = static_cast<int16_t>(nBottomY - nOriginY + 1);
    if (px) *px = nPixelX;
    if (py) *py = nPixelY;
}

void MapView::getViewTiles(int16_t* w, int16_t* h) const {
    if (w) *w = nTilesW;
    if (h) *h = nTilesH;
}

void MapView::screenToTile(int16_t sx, int16_t sy, int16_t* x, int16_t* y) const {
    // Adding the offset measures from the first cell's own edge: x 100 in a view at 0 with offset
    // 10 and origin 20 gives 110 / 48 = 2, so cell 22. The result is not checked against the map.
    const int16_t dx = static_cast<int16_t>(sx - static_cast<int16_t>(nScreenX) + nPixelX);
    const int16_t dy = static_cast<int16_t>(sy - static_cast<int16_t>(nScreenY) + nPixelY);
    if (x) *x = static_cast<int16_t>(nOriginX + dx / kMapTile);
    if (y) *y = static_cast<int16_t>(nOriginY + dy / kMapTile);
}

void MapView::waitForRedraw() {
    if (!bSetUp) return;
    // Cleared first so that an earlier frame does not end the wait below. A quit request ends it
    // too, so returning does not prove that a frame was drawn.
    bDrawn = 0;
    // The periodic render runs only under the main screen; elsewhere nobody else would draw.
    if (gDialogStack.xGetCurrentId() != kMainScreenId) {
        render();
        return;
    }
    while (!bDrawn && !gVorn.xQuitRequested()) gVorn.xPumpOnce(true);
}

void MapView::invalidateAll() {
    bInvalidate = 1;
}

void MapView::save(xcFile& file) {
    // load picks these words up by position, so their order is part of the saved format. The
    // margins go left, right, top, bottom, unlike the arguments of setMargins.
    const int16_t words[kMapViewSaveWords] = {static_cast<int16_t>(nScreenX),
                                              static_cast<int16_t>(nScreenY),
                                              nWidth,
                                              nHeight,
                                              nTilesW,
                                              nTilesH,
                                              nRemW,
                                              nRemH,
                                              nCols,
                                              nRows,
                                              static_cast<int16_t>(nCacheW),
                                              static_cast<int16_t>(nCacheH),
                                              nOriginX,
                                              nOriginY,
                                              nRightX,
                                              nBottomY,
                                              nPixelX,
                                              nPixelY,
                                              static_cast<int16_t>(nMarginL),
                                              static_cast<int16_t>(nMarginR),
                                              static_cast<int16_t>(nMarginT),
                                              static_cast<int16_t>(nMarginB)};
    uint8_t bytes[2 * kMapViewSaveWords];
    for (std::size_t i = 0; i < std::size(bytes) / 2; ++i) {
        bytes[2 * i] = static_cast<uint8_t>(words[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<uint8_t>((static_cast<uint16_t>(words[i]) >> 8) & 0xFF);
    }
    file.xWrite(bytes, sizeof bytes);
}

void MapView::load(xcFile& file) {
    uint8_t bytes[2 * kMapViewSaveWords];
    if (file.xRead(bytes, sizeof bytes) != sizeof bytes) return;
    int16_t w[kMapViewSaveWords];
    for (std::size_t i = 0; i < std::size(w); ++i)
        w[i] = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    // Kept before the block overwrites it, so that setup can fall back to this rectangle.
    const bool wasSetUp = bSetUp != 0;
    const int16_t oldX = static_cast<int16_t>(nScreenX), oldY = static_cast<int16_t>(nScreenY);
    const int16_t oldW = nWidth, oldH = nHeight;
    nScreenX = static_cast<uint16_t>(w[0]);
    nScreenY = static_cast<uint16_t>(w[1]);
    nWidth = w[2];
    nHeight = w[3];
    nTilesW = w[4];
    nTilesH = w[5];
    nRemW = w[6];
    nRemH = w[7];
    nCols = w[8];
    nRows = w[9];
    nCacheW = static_cast<uint16_t>(w[10]);
    nCacheH = static_cast<uint16_t>(w[11]);
    nOriginX = w[12];
    nOriginY = w[13];
    nRightX = w[14];
    nBottomY = w[15];
    nPixelX = w[16];
    nPixelY = w[17];
    nMarginL = static_cast<uint16_t>(w[18]);
    nMarginR = static_cast<uint16_t>(w[19]);
    nMarginT = static_cast<uint16_t>(w[20]);
    nMarginB = static_cast<uint16_t>(w[21]);
    // The middle cell is taken from the saved corners now, because setup below recomputes them;
    // centring on it afterwards keeps the same place in view at another view size. Corners 20 and
    // 31 give 25.
    const int16_t cx = static_cast<int16_t>((nOriginX + nRightX) / 2);
    const int16_t cy = static_cast<int16_t>((nOriginY + nBottomY) / 2);

    // The saved rectangle stands unless the current screen width has a layout in the table; a
    // match also selects drawMapFrame as the callback.
    int16_t x = static_cast<int16_t>(nScreenX), y = static_cast<int16_t>(nScreenY), width = nWidth,
            height = nHeight;
    bool known = false;
    for (const ScreenLayout& l : kMainViewLayouts)
        if (l.nScreenWidth == gScreenWidth) x = l.x, y = l.y, width = l.w, height = l.h, known = true;
    // Without a screen a view not set up shows nothing: it keeps the block as it came.
    if (!wasSetUp && !(known && gScreen)) return;
    bSetUp = 0; // derive afresh from the rectangle; the work bitmap stays loaded
    // A rectangle from the file that the work bitmap cannot hold keeps the view where it was.
    if (!setup(x, y, width, height, known ? drawMapFrame : pfnPostDraw) &&
        !setup(oldX, oldY, oldW, oldH, known ? drawMapFrame : pfnPostDraw))
        return;
    centreOn(cx, cy, 0, 0);
    bFullRedraw = 1;
    bBlank = 0;
    nPrevOriginX = nPrevOriginY = nPrevPixelX = nPrevPixelY = kNoPrevious;
}

// For cell (0, 0) with its three neighbours on the map explored, the mask is 1 + 2 + 32 + 64 + 128
// = 227, which fills just the NW corner.
uint8_t getUnexploredNeighbours(int16_t x, int16_t y, int16_t bShown) {
    uint8_t mask = 0;
    for (int d = 0; d < 8; ++d) {
        const MapCell* cell = mapCellAt(x + kNeighbourDx[d], y + kNeighbourDy[d]);
        const unsigned seen = !cell ? 0 : (bShown == 1 ? cellViewExplored(*cell) : cellExplored(*cell));
        if (!seen) mask = static_cast<uint8_t>(mask | (1u << d));
    }
    return mask;
}

uint8_t getFoggedNeighbours(int16_t x, int16_t y) {
    uint8_t mask = 0;
    for (int d = 0; d < 8; ++d)
        if (cellFogged(x + kNeighbourDx[d], y + kNeighbourDy[d]))
            mask = static_cast<uint8_t>(mask | (1u << d));
    return mask;
}

bool isCellShown(int16_t x, int16_t y) {
    const MapCell* cell = mapCellAt(x, y);
    if (cell && cellViewExplored(*cell)) return true;
    // All four corners are full only at mask 255, so a cell not shown itself still counts once a
    // single neighbour is shown.
    return gEdgePieceTable[getUnexploredNeighbours(x, y, 1)] != kEdgePieceDark;
}

bool getEdgeZone(int16_t sx, int16_t sy, int16_t* dx, int16_t* dy) {
    const MapView& v = gMapView;
    // The border is the margin in whole tiles, or 12 pixels where the margin is 0. For a 528-pixel
    // view at 0 without margins, x 11 gives -1, 12 to 516 give 0 and 517 gives 1. Points beyond
    // the view count as well.
    const int left = v.nScreenX + (v.nMarginL ? v.nMarginL * kMapTile : 12);
    const int right = v.nScreenX + v.nWidth - (v.nMarginR ? v.nMarginR * kMapTile : 12);
    const int top = v.nScreenY + (v.nMarginT ? v.nMarginT * kMapTile : 12);
    const int bottom = v.nScreenY + v.nHeight - (v.nMarginB ? v.nMarginB * kMapTile : 12);
    int16_t ex = 0, ey = 0;
    if (sx < left)
        ex = -1;
    else if (sx > right)
        ex = 1;
    if (sy < top)
        ey = -1;
    else if (sy > bottom)
        ey = 1;
    if (dx) *dx = ex;
    if (dy) *dy = ey;
    return ex != 0 || ey != 0;
}

bool followMove(int16_t side, int16_t x, int16_t y, bool bNoCentre) {
    bool shown = false;
    switch (g.nWatchMode) {
    case 1:
        shown = true;
        break;
    case 2:
        shown = side == g.nViewSide;
        break;
    case 3:
        // Needs no corner filled by fogged neighbours and at least one of the eight neighbours
        // shown; the cell's own bits are not looked at.
        shown = gEdgePieceTable[getFoggedNeighbours(x, y)] == -1 && getUnexploredNeighbours(x, y, 1) != 255;
        break;
    case 4:
        // The range test comes before the index, so a side outside 0 to 8 does not reach g.Side.
        shown = side == g.nViewSide || (side >= 0 && side < 9 && g.Side[side].bWatch);
        break;
    default:
        break;
    }
    if (shown && !bNoCentre) {
        gMapView.centreOn(x, y, 0, 0);
        if (gDialogStack.xGetCurrentId() == kMainScreenId) gStrategicMap.draw(1, -1, -1);
    }
    return shown;
}
