/*
 * Keeps a mini-map as layered bitmaps and turns clicks on it into map cells. On the main screen
 * init loads a plain terrain picture and a work picture; setMode rebuilds the work picture from
 * the terrain, adds markers, then paints fog, and draw copies it to the screen with the view's
 * outline. The dialog version has one picture, so it reloads that to get rid of old markers. Both
 * share the placement fields, the mode and its stack, and bRedraw, which setMode raises and draw
 * clears. init or initInDialog has to succeed first, because drawing does nothing while bLoaded is
 * 0.
 */
#include "mapscreen/strategic_map.h"

#include <cstring>
#include <functional>
#include <string_view>

#include "dialogs/framed_pictures.h"
#include "engine/application.h"
#include "engine/bitmap.h"
#include "engine/bitmap_list.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/draw.h"
#include "engine/file.h"
#include "mapscreen/fog_of_war.h"
#include "mapscreen/map_frame.h"
#include "mapscreen/map_view.h"
#include "mapscreen/strat_map_fallback.h"
#include "world/current_scenario.h"
#include "world/file_folders.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/options_records.h"

StrategicMap gStrategicMap;
DialogStrategicMap gDialogStrategicMap;

namespace {

// Offsets inside a cell are given in these units, 0 to 47, whatever the mini-map's scale.
constexpr int kTilePixels = 48;

struct ScreenLayout {
    int16_t nScreenW, x, y, w, h;
};
// load() picks the row whose width equals the screen's; the 100-pixel row is the one that takes
// the small picture.
constexpr ScreenLayout kLayouts[] = {
    {640, 534, 4, 100, 125}, {800, 588, 20, 200, 250}, {1024, 820, 20, 200, 250}};

// Never below 1, so the scaling divisions stay defined while the map header has no size.
int16_t mapW() {
    return gMapHeader.nWidth > 0 ? gMapHeader.nWidth : int16_t(1);
}
int16_t mapH() {
    return gMapHeader.nHeight > 0 ? gMapHeader.nHeight : int16_t(1);
}

xcBmap* loadedBitmap(int32_t id) {
    xcBmap* b = gBmapList.xFind(id);
    return b && b->xLoad() == 0 ? b : nullptr;
}

// The screen point of a point of the top window.
void dialogOrigin(int32_t* x, int32_t* y) {
    *x = 0;
    *y = 0;
    gDialogStack.xToScreen(x, y);
}

// Copies the whole of one picture into another of at least that size.
void copyWhole(int32_t from, int32_t to, int16_t w, int16_t h) {
    xBlitId(from, 0, 0, w, h, to, 0, 0);
}

// Walks the cells of one axis, giving each its first pixel and pixel count.
template <typename F>
void forEachSpan(int16_t pixels, int16_t count, F&& f) {
    // Spreads the remainder evenly: 100 pixels over 48 cells give base 2 and extra 4, so every
    // twelfth cell gets 3 pixels and the sum is exactly 100.
    const int base = pixels / count, extra = pixels % count;
    int acc = 0, start = 0;
    for (int16_t i = 0; i < count; ++i) {
        int n = base;
        acc += extra;
        if (acc >= count) {
            ++n;
            acc -= count;
        }
        // With more cells than pixels some cells get no pixel and are skipped; the spans passed on
        // still join without gaps.
        if (n > 0) f(i, static_cast<int16_t>(start), static_cast<int16_t>(n));
        start += n;
    }
}

} // namespace

const char* stratPictureName(int16_t width) {
    return width == 100 ? "STRAT_S" : "STRAT_L";
}

int16_t stratMarkerOffset(int16_t mapWidth, bool dialog) {
    struct Row {
        int16_t below, main, dlg;
    };
    // Rows must stay in ascending order of width, since the first one above the map's width wins:
    // a width of 48 falls in the 50 row and gives 0, a width of 100 falls in the 160 row and gives
    // -1, or -2 in a dialog.
    static constexpr Row kRows[] = {{25, 2, 4}, {32, 1, 3},   {38, 1, 2},   {44, 0, 1},
                                    {50, 0, 0}, {70, -1, -1}, {160, -1, -2}};
    for (const Row& r : kRows)
        if (mapWidth < r.below) return dialog ? r.dlg : r.main;
    return dialog ? int16_t(-3) : int16_t(-2);
}

int16_t stratCellSpan(int16_t pixels, int16_t count, int16_t index, int16_t* start) {
    *start = 0;
    // Besides guarding the division, this makes sure the loop below, which has no end condition,
    // reaches the index.
    if (count <= 0 || index < 0 || index >= count) return 0;
    const int base = pixels / count, extra = pixels % count;
    int acc = 0, at = 0;
    for (int16_t i = 0;; ++i) {
        int n = base;
        acc += extra;
        if (acc >= count) {
            ++n;
            acc -= count;
        }
        // Must stay the same rule as forEachSpan, or single cells would not line up with the fog.
        // A cell without a pixel returns 0 here instead of being skipped.
        if (i == index) {
            *start = static_cast<int16_t>(at);
            return static_cast<int16_t>(n);
        }
        at += n;
    }
}

// Sets the size that loadNamedPicture checks against, so it has to run before any picture is
// loaded. It also empties the mode stack.
void StrategicMap::resetMode(int16_t x, int16_t y, int16_t w, int16_t h, MapView* view) {
    pView = view ? view : &gMapView;
    nMode = 0;
    nItem = -1;
    nMarkerX = nMarkerY = 0;
    nStackTop = -1;
    nX = x;
    nY = y;
    nW = w;
    nH = h;
}

// Points the picture at its scenario file; a scenario without one gets a picture drawn from the map.
bool StrategicMap::loadNamedPicture(int32_t id, const char* name) {
    xcBmap* b = gBmapList.xFind(id);
    if (!b) return false;
    xSetBitmapFile(id, name, FILE_KIND_SCENARIO);
    // A picture smaller than the mini-map counts as missing, because later copies read the full nW
    // x nH from it.
    if (b->xLoad() == 0 && b->nWidth >= nW && b->nHeight >= nH) return true;
    b->xUnload();
    return renderFallbackStratPicture(id, nW, nH);
}

namespace {

// The picture is the scenario's file of that width, or drawn from the map's cells.
size_t pictureKey(int16_t w, int16_t h) {
    // The cells are hashed as raw bytes, so a change to any cell field, not just the terrain,
    // leads to a reload. The multiplication makes the order of the parts count.
    const int32_t sizes[] = {w, h, gMapHeader.nWidth, gMapHeader.nHeight};
    const std::string_view parts[] = {
        {gScenario, strnlen(gScenario, sizeof gScenario)},
        {reinterpret_cast<const char*>(sizes), sizeof sizes},
        {reinterpret_cast<const char*>(gMapCell), sizeof gMapCell},
    };
    size_t key = 0;
    for (std::string_view part : parts) key = key * 1000003 ^ std::hash<std::string_view>{}(part);
    return key;
}

bool pictureLoaded(int32_t id, int16_t w, int16_t h) {
    // Looks at the loaded flag without loading, so a picture that was dropped meanwhile is not
    // taken for a kept one.
    const xcBmap* b = gBmapList.xFind(id);
    return b && b->bLoaded && b->nWidth >= w && b->nHeight >= h;
}

} // namespace

bool StrategicMap::init(int16_t x, int16_t y, int16_t w, int16_t h, MapView* view, StratRedrawFn redraw) {
    const size_t key = w > 0 && h > 0 ? pictureKey(w, h) : 0;
    // Both pictures must still be there and match the key. Markers left on a kept work picture do
    // no harm, as setMode copies the terrain over them.
    const bool keep = bLoaded && key == nPictureKey && pictureLoaded(kStratWorkBitmap, w, h) &&
                      pictureLoaded(kStratBaseBitmap, w, h);
    if (bLoaded && !keep) {
        xUnloadBitmap(kStratWorkBitmap);
        xUnloadBitmap(kStratBaseBitmap);
    }
    // Cleared before anything can fail: after a failed load draw does nothing and the next init
    // cannot keep half-loaded pictures.
    bLoaded = 0;
    nPictureKey = 0;
    pfnRedraw = redraw;
    resetMode(x, y, w, h, view);
    if (w <= 0 || h <= 0) return false;
    if (!keep)
        for (int32_t id : {kStratWorkBitmap, kStratBaseBitmap})
            if (!loadNamedPicture(id, stratPictureName(w))) return false;
    nPictureKey = key;
    int16_t cols = 0, rows = 0;
    pView->getViewTiles(&cols, &rows);
    // Size of the view outline in mini-map pixels: 20 visible columns of a 100-column map on a
    // 200-pixel picture give 40.
    nRectW = static_cast<int16_t>(nW * cols / mapW());
    nRectH = static_cast<int16_t>(nH * rows / mapH());
    nMarkerX = nMarkerY = stratMarkerOffset(gMapHeader.nWidth, false);
    bRedraw = 1;
    bLoaded = 1;
    return true;
}

void StrategicMap::setMode(int16_t mode, int16_t item) {
    nMode = mode;
    nItem = item;
    if (!bLoaded) return; // placed later; init starts from mode 0 anyway
    // Starting again from the terrain picture removes the previous mode's markers and fog.
    copyWhole(kStratBaseBitmap, kStratWorkBitmap, nW, nH);
    drawOverlay(kStratWorkBitmap);
    if (optHiddenMap(g.Options)) {
        xcBmap* unfogged = gBmapList.xFind(kStratUnfoggedBitmap);
        if (unfogged && (unfogged->xLoad() != 0 || unfogged->nWidth < nW || unfogged->nHeight < nH))
            loadNamedPicture(kStratUnfoggedBitmap, stratPictureName(nW));
        // Has to happen between the markers and the fog: uncoverArea later takes cells with their
        // markers from this copy.
        copyWhole(kStratWorkBitmap, kStratUnfoggedBitmap, nW, nH);
        drawFog(kStratWorkBitmap);
    }
    if (pfnRedraw) pfnRedraw(kStratWorkBitmap, 0, 0, -1, -1, -1, -1);
    bRedraw = 1;
}

void StrategicMap::setModeIfChanged(int16_t mode, int16_t item) {
    // A pending redraw also forces a rebuild, so the same mode is drawn afresh until draw has
    // cleared the flag.
    if (mode != nMode || item != nItem || bRedraw) setMode(mode, item);
}

void StrategicMap::pushMode() {
    // The top index runs from -1 for empty to 7 for full; a push onto a full stack is dropped.
    if (nStackTop >= kModeStackDepth - 1) return;
    ++nStackTop;
    nModeStack[nStackTop] = nMode;
    nItemStack[nStackTop] = nItem;
}

void StrategicMap::popMode() {
    if (nStackTop < 0) return;
    const int16_t mode = nModeStack[nStackTop], item = nItemStack[nStackTop];
    --nStackTop;
    // Rebuilds even when the mode is unchanged. The call is virtual, so a dialog's map redraws its
    // own picture.
    setMode(mode, item);
}

void StrategicMap::draw(int16_t outline, int16_t x, int16_t y) {
    if (!bLoaded) return;
    if (x == -1) x = nX;
    if (y == -1) y = nY;
    xcBmap* work = loadedBitmap(kStratWorkBitmap);
    if (!work) return;
    // A one-time request: the fill overwrites the work picture itself, which stays blank until
    // setMode rebuilds it. Leaving bRedraw set makes setModeIfChanged do that even for the same
    // mode.
    if (bBlank) {
        bBlank = 0;
        xFillOn(kStratWorkBitmap, 0, 0, nW, nH, kStratBlankColour);
        if (pfnRedraw) pfnRedraw(kStratWorkBitmap, 0, 0, -1, -1, -1, -1);
        work->xBlitScrAbs(0, 0, nW, nH, x, y);
        bRedraw = 1;
        return;
    }
    int16_t col = 0, row = 0, cols = 0, rows = 0;
    pView->getVisibleArea(&col, &row, &cols, &rows);
    const auto rx = static_cast<int16_t>(nW * col / mapW()), ry = static_cast<int16_t>(nH * row / mapH());
    // Compared in mini-map pixels, so small scrolls may cost nothing: on a 100-pixel picture of
    // 156 columns, columns 0 and 1 both give 0.
    if (rx == nRectX && ry == nRectY && !bRedraw) return;
    nRectX = rx;
    nRectY = ry;
    // Copying the whole picture also wipes the old outline, which is drawn on the screen and not
    // into the bitmap.
    work->xBlitScrAbs(0, 0, nW, nH, x, y);
    if (outline) {
        int32_t ox = 0, oy = 0;
        dialogOrigin(&ox, &oy);
        // The mini-map's position is a screen point, so the window's origin is taken off to get a
        // point of the top window.
        xRect(nX + nRectX - ox, nY + nRectY - oy, nRectW, nRectH, kStratOutlineColour);
    }
    bRedraw = 0;
}

// Rounds down to the same pixel at which forEachSpan starts the cell, so markers and fog agree.
// Cells off the map are not clamped.
void StrategicMap::mapToLocal(int16_t tx, int16_t ty, int16_t* lx, int16_t* ly) const {
    *lx = static_cast<int16_t>(nW * tx / mapW());
    *ly = static_cast<int16_t>(nH * ty / mapH());
}

bool StrategicMap::screenToMap(int16_t sx, int16_t sy, int16_t* tx, int16_t* ty, int16_t* px,
                               int16_t* py) const {
    const int lx = sx - nX, ly = sy - nY;
    // Outside the mini-map the outputs are left untouched. The size test also keeps the divisions
    // below from dividing by zero.
    if (nW <= 0 || nH <= 0 || lx < 0 || ly < 0 || lx >= nW || ly >= nH) return false;
    const auto axis = [](int local, int size, int cells, int16_t* tile, int16_t* offset) {
        // On a 200-pixel picture of 96 columns, pixel 101 gives 9696 / 200 = cell 48 with
        // remainder 96, and 96 * 48 / 200 = offset 23.
        int t = cells * local / size;
        int o = (cells * local % size) * kTilePixels / size;
        t += o / kTilePixels;
        o %= kTilePixels;
        *tile = static_cast<int16_t>(t < cells ? t : cells - 1);
        *offset = static_cast<int16_t>(o);
    };
    axis(lx, nW, mapW(), tx, px);
    axis(ly, nH, mapH(), ty, py);
    return true;
}

bool StrategicMap::localToMap(int16_t lx, int16_t ly, int16_t* tx, int16_t* ty, int16_t* px,
                              int16_t* py) const {
    return screenToMap(static_cast<int16_t>(lx + nX), static_cast<int16_t>(ly + nY), tx, ty, px, py);
}

void StrategicMap::drawFog(int32_t target) {
    if (target == 0) target = kStratWorkBitmap;
    xSetColour(kStratBlankColour);
    const int16_t w = mapW();
    forEachSpan(nH, mapH(), [&](int16_t cy, int16_t top, int16_t rows) {
        // Neighbouring unexplored cells of a row are joined into one fill; a runStart of -1 means
        // no run is open.
        int16_t runStart = -1, runEnd = 0;
        const auto paint = [&] {
            if (runStart >= 0) xFillOn(target, runStart, top, runEnd - runStart, rows, kStratBlankColour);
            runStart = -1;
        };
        forEachSpan(nW, w, [&](int16_t cx, int16_t left, int16_t cols) {
            const MapCell* c = mapCellAt(cx, cy);
            if (c && !cellViewExplored(*c)) {
                if (runStart < 0) runStart = left;
                runEnd = static_cast<int16_t>(left + cols);
            } else {
                paint();
            }
        });
        // Closes a run that reaches the right edge, where no explored cell follows to end it.
        paint();
    });
}

void StrategicMap::uncoverArea(int16_t x, int16_t y, int16_t r) {
    // An empty box: the start values lie beyond any real pixel, so the first cell sets all four
    // sides. right and bottom are exclusive, and right stays -1 when no cell was in reach.
    int16_t left = 1000, top = 1000, right = -1, bottom = -1;
    forEachSpan(nH, mapH(), [&](int16_t cy, int16_t py, int16_t rows) {
        forEachSpan(nW, mapW(), [&](int16_t cx, int16_t px, int16_t cols) {
            // Goes by distance alone and does not read the cells' explored state. The copy needs
            // the unfogged picture that setMode makes when the map is hidden.
            if (!inReach(cx - x, cy - y, r)) return;
            xBlitId(kStratUnfoggedBitmap, px, py, cols, rows, kStratWorkBitmap, px, py);
            left = left < px ? left : px;
            top = top < py ? top : py;
            right = right > px + cols ? right : static_cast<int16_t>(px + cols);
            bottom = bottom > py + rows ? bottom : static_cast<int16_t>(py + rows);
        });
    });
    if (right >= 0 && pfnRedraw)
        pfnRedraw(kStratWorkBitmap, 0, 0, left, top, static_cast<int16_t>(right - left),
                  static_cast<int16_t>(bottom - top));
}

void StrategicMap::save(xcFile& file) {
    // The order is the save format and must match load().
    const int16_t words[kStrategicMapSaveWords] = {nX, nY, nW, nH, nRectX, nRectY, nRectW, nRectH};
    file.xWrite(words, sizeof words);
}

void StrategicMap::load(xcFile& file) {
    int16_t words[kStrategicMapSaveWords] = {};
    // A short read leaves the mini-map as it was.
    if (file.xRead(words, sizeof words) != sizeof words) return;
    nX = words[0];
    nY = words[1];
    nW = words[2];
    nH = words[3];
    nRectX = words[4];
    nRectY = words[5];
    nRectW = words[6];
    nRectH = words[7];
    for (const ScreenLayout& l : kLayouts) {
        if (l.nScreenW != gScreenWidth) continue;
        // Replaces the position just read with the one for this screen, so a game saved at another
        // screen width still fits; the saved words stand only when no layout matches.
        if (!init(l.x, l.y, l.w, l.h, &gMapView, drawStrategicMapFrame)) return;
        int16_t col = 0, row = 0, cols = 0, rows = 0;
        pView->getVisibleArea(&col, &row, &cols, &rows);
        // init sets the outline's size but not its place, so that is worked out here from the
        // restored view.
        nRectX = static_cast<int16_t>(nW * col / mapW());
        nRectY = static_cast<int16_t>(nH * row / mapH());
    }
}

bool DialogStrategicMap::initInDialog(int16_t x, int16_t y, int16_t w, int16_t h, MapView* view,
                                      uint8_t framed) {
    if (bLoaded) xUnloadBitmap(kStratDialogBitmap);
    bLoaded = 0;
    resetMode(x, y, w, h, view);
    bFramed = framed;
    // Always the large picture, whatever the width asked for.
    if (!loadNamedPicture(kStratDialogBitmap, stratPictureName(200))) return false;
    bFresh = 1;
    nRectW = nRectH = 0;
    nMarkerX = nMarkerY = stratMarkerOffset(gMapHeader.nWidth, true);
    bRedraw = 1;
    bLoaded = 1;
    return true;
}

void DialogStrategicMap::setMode(int16_t mode, int16_t item) {
    // Unlike the main map, the mode is not even remembered before the picture is loaded.
    if (!bLoaded) return;
    if (!bFresh) {
        // Reloading restores the plain terrain.
        xUnloadBitmap(kStratDialogBitmap);
        loadNamedPicture(kStratDialogBitmap, stratPictureName(200));
    }
    bFresh = 0;
    nMode = mode;
    nItem = item;
    drawOverlay(kStratDialogBitmap);
    if (optHiddenMap(g.Options)) drawFog(kStratDialogBitmap);
    bRedraw = 1;
}

void DialogStrategicMap::setModeIfChanged(int16_t mode, int16_t item) {
    // Ignores bRedraw, so right after initInDialog a call with mode 0 and item -1 adds no markers
    // or fog.
    if (mode != nMode || item != nItem) setMode(mode, item);
}

void DialogStrategicMap::draw(int16_t, int16_t x, int16_t y) {
    if (!bLoaded || !bRedraw) return;
    // One negative coordinate is enough to use the own position for both, whereas the main map
    // replaces each -1 separately.
    if (x < 0 || y < 0) {
        x = nX;
        y = nY;
    }
    if (bFramed)
        drawLargeFramedBitmap(kStratDialogBitmap, 0, 0, nW, nH, x, y);
    else
        xBlitScrId(kStratDialogBitmap, 0, 0, nW, nH, x, y);
    bRedraw = 0;
}
