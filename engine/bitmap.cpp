/*
 * Manages the life of a bitmap's surface and copies pixels between bitmaps and the screen. xSet
 * and xCreate only describe a bitmap; xLoad makes the surface when a copy first needs it, and
 * xUnload frees it. Both swap the surface under gScreenMutex. The public copy methods convert
 * their coordinates and end in xScreenCopy, xCopy or xGrabScrAbs, which settle the rectangles
 * before working out any pixel address and then share copyRows.
 */
#include "engine/bitmap.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <new>
#include <strings.h>
#include <vector>

#include "engine/bitmap_list.h"
#include "engine/bmp_file.h"
#include "engine/dialog_stack.h"
#include "engine/file.h"
#include "engine/image.h"
#include "engine/palette.h"
#include "engine/pcx.h"
#include "engine/result_codes.h"
#include "engine/screen.h"
#include "platform/bmp_writer.h"
#include "platform/screen_mutex.h"

namespace {

// Right and bottom are exclusive, so right == w still fits. Empty and inverted rectangles are
// refused, which lets callers rely on at least one pixel.
bool rectInside(const xcRect& r, int32_t w, int32_t h) {
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= w && r.bottom <= h;
}

// 16 pixels a step; the compiler turns these into vector compares and selects on every target.
using Pixels16 = uint8_t __attribute__((vector_size(16)));

// Draws the source pixels that differ from the key and keeps the destination elsewhere. A row of
// 37 pixels takes two steps of 16 and then 5 single pixels.
void keyedRow(const uint8_t* src, uint8_t* dst, int32_t w, uint8_t key) {
    const Pixels16 keys = Pixels16{} + key;
    int32_t x = 0;
    for (; x + 16 <= w; x += 16) {
        // Copied through memcpy because a row may start at any address, while a direct vector
        // access would need 16-byte alignment.
        Pixels16 s, d;
        std::memcpy(&s, src + x, 16);
        std::memcpy(&d, dst + x, 16);
        const Pixels16 opaque = reinterpret_cast<Pixels16>(s != keys); // 0xFF where the source is drawn
        d = (s & opaque) | (d & ~opaque);
        std::memcpy(dst + x, &d, 16);
    }
    for (; x < w; ++x)
        if (src[x] != key) dst[x] = src[x];
}

// The key matters only when keyed is true. Plain rows use memmove, so source and destination may
// overlap within a row; overlap between rows is left to the caller's order.
void copyRows(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch, int32_t w, int32_t h,
              int32_t key, bool keyed) {
    for (int32_t y = 0; y < h; ++y, src += srcPitch, dst += dstPitch) {
        if (keyed)
            keyedRow(src, dst, w, static_cast<uint8_t>(key));
        else
            std::memmove(dst, src, static_cast<size_t>(w));
    }
}

// Atomic because it may be replaced while another thread loads a bitmap; xLoad reads it once per
// picture.
std::atomic<xPictureSource> gPictureSource{nullptr};

} // namespace

xcBmap::~xcBmap() {
    xUnload();
}

// Leaves the surface and bLoaded alone, so a new description shows only after the next real load.
// Names longer than 31 characters are cut to fit szName.
int16_t xcBmap::xSet(int32_t id, const char* name, uint32_t location, bool transparent, int32_t width,
                     int32_t height, uint32_t group) {
    nId = id;
    std::snprintf(szName, sizeof szName, "%s", name ? name : "");
    nLocation = location;
    bTransparent = transparent ? 1 : 0;
    if (width > 0) nWidth = width;
    if (height > 0) nHeight = height;
    nGroup = group;
    return xk_OK;
}

// Allocates nothing; the zero-filled surface appears at the first xLoad.
int16_t xcBmap::xCreate(int32_t width, int32_t height) {
    return xSet(0, "None", 0, false, width, height, 0);
}

bool xcBmap::xIsBlank() const {
    return szName[0] == 0 || strcasecmp(szName, "None") == 0;
}

// The bitmap must hold no surface when this is called, since pSurface is overwritten without being
// freed. The fields change only after the allocation has succeeded.
int16_t xcBmap::xAllocate(int32_t width, int32_t height) {
    if (!xImageSizeAllowed(width, height)) return xk_ERROR_SURFACE;
    // Rows are padded to a multiple of 4 bytes: a width of 321 gives a pitch of 324. Addresses
    // must therefore step by nPitch, not nWidth.
    const int32_t pitch = (width + 3) & ~3;
    uint8_t* p = new (std::nothrow) uint8_t[static_cast<size_t>(pitch) * height]();
    if (!p) return xk_ERROR_NOMEMORY;
    pSurface = p;
    nPitch = pitch;
    nWidth = width;
    nHeight = height;
    return xk_OK;
}

int16_t xDecodePictureFile(const char* name, uint32_t kind, xcImage& image) {
    char file[40];
    // Kept from one picture to the next: a fresh buffer for every file read took a third of the
    // memory a load touches.
    thread_local std::vector<uint8_t> bytes;
    std::snprintf(file, sizeof file, "%s.BMP", name);
    int16_t rc = xReadImageFile(file, static_cast<int32_t>(kind), bytes);
    if (rc == xk_OK) return xDecodeBmp(bytes.data(), bytes.size(), image);
    // Only a BMP that cannot be opened leads to the PCX; one that is read but fails to decode
    // returns its own error.
    if (rc != xk_ERROR_FILEOPEN) return rc;
    std::snprintf(file, sizeof file, "%s.PCX", name);
    if ((rc = xReadImageFile(file, static_cast<int32_t>(kind), bytes)) != xk_OK) return rc;
    return xDecodePcx(bytes.data(), bytes.size(), image);
}

void xSetPictureSource(xPictureSource source) {
    gPictureSource.store(source);
}

// Does nothing when already loaded, so the copy methods can call it every time. The argument is
// ignored.
int16_t xcBmap::xLoad(int32_t) {
    if (bLoaded) return xk_OK;
    if (nGroup != 0) {
        // The group's loaded member goes before the new picture is read, so the two surfaces are
        // not held together. If this load then fails, that member stays unloaded.
        xcBmap* other = gBmapList.xFindLoadedInGroup(nGroup);
        if (other && other != this) other->xUnload();
    }
    // The file is read and decoded outside the screen lock; the surface changes under it, so the
    // pointer's thread never reads a surface while it is replaced.
    xcImage image;
    const bool blank = xIsBlank();
    if (!blank) {
        const xPictureSource source = gPictureSource.load();
        if (int16_t rc = (source ? source : xDecodePictureFile)(szName, nLocation, image); rc != xk_OK)
            return rc;
    }
    xcScreenMutexLock lock(gScreenMutex);
    int16_t rc = blank ? xAllocate(nWidth, nHeight) : xAllocate(image.nWidth, image.nHeight);
    if (rc != xk_OK) return rc;
    // Decoded rows lie packed at nWidth bytes while surface rows are nPitch apart, so they are
    // copied one by one. xAllocate has just set nWidth to the image's width.
    if (!blank)
        for (int32_t y = 0; y < nHeight; ++y)
            std::memcpy(pSurface + static_cast<size_t>(y) * nPitch,
                        image.pixels.data() + static_cast<size_t>(y) * nWidth, static_cast<size_t>(nWidth));
    bLoaded = 1;
    // Each load of a transparent bitmap puts the standard key back, so a key chosen through
    // xSetColourKey lasts until the next load.
    if (bTransparent) xSetColourKey(xk_TRANSPARENT);
    return xk_OK;
}

// Afterwards any pointer obtained from xLock or xPixels is dangling.
void xcBmap::xUnload() {
    if (!bLoaded) return;
    xcScreenMutexLock lock(gScreenMutex); // the pointer's thread may be reading this surface
    // A file bitmap reads its size again at the next load; a blank one keeps it.
    if (!xIsBlank()) nWidth = nHeight = 0;
    delete[] pSurface;
    pSurface = nullptr;
    pLock = nullptr;
    nPitch = 0;
    bLoaded = 0;
}

// A file bitmap is read afresh; a blank one comes back filled with zeros, losing whatever was
// drawn on it.
bool xcBmap::xReload() {
    xUnload();
    return xLoad(0) == xk_OK;
}

void xcBmap::xBlitScr(int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t dx, int32_t dy) {
    gDialogStack.xToScreen(&dx, &dy);
    xBlitScrAbs(sx, sy, w, h, dx, dy);
}

void xcBmap::xTransScr(int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t dx, int32_t dy) {
    gDialogStack.xToScreen(&dx, &dy);
    xTransScrAbs(sx, sy, w, h, dx, dy);
}

void xcBmap::xBlitScrAbs(int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t dx, int32_t dy) {
    xScreenCopy(sx, sy, w, h, dx, dy, false);
}

void xcBmap::xTransScrAbs(int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t dx, int32_t dy) {
    xScreenCopy(sx, sy, w, h, dx, dy, true);
}

// Loads the bitmap if needed and draws nothing when that fails. The offset is added before
// clipping, so the clip works on final screen positions.
void xcBmap::xScreenCopy(int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t dx, int32_t dy, bool keyed) {
    if (!gScreen || xLoad(0) != xk_OK) return;
    xAddScreenOffset(&dx, &dy);
    if (w < 0) w = nWidth;
    if (h < 0) h = nHeight;
    const int32_t screenW = gScreen->xGetWidth(), screenH = gScreen->xGetHeight();
    // At least one pixel must reach the screen: dx = -10 with w = 10 ends at column 0 and is
    // dropped.
    if (dx >= screenW || dx + w < 1 || dy >= screenH || dy + h < 1) return;
    // Clip to the screen on every side; the source rectangle moves with it.
    xcRect src{sx, sy, sx + w, sy + h};
    // With dx = -5 the copy starts 5 columns further into the source and at screen column 0.
    if (dx < 0) src.left -= dx, dx = 0;
    if (dy < 0) src.top -= dy, dy = 0;
    // With a screen 640 wide and dx = 600, at most 40 columns remain from src.left.
    src.right = std::min(src.right, src.left + (screenW - dx));
    src.bottom = std::min(src.bottom, src.top + (screenH - dy));
    // As a hardware copy would, a source rectangle outside the bitmap copies nothing.
    if (!rectInside(src, nWidth, nHeight)) return;
    const int32_t cw = src.right - src.left, ch = src.bottom - src.top;
    xcScreenAccess screen(dx, dy, cw, ch);
    if (!screen) return;
    copyRows(pSurface + static_cast<size_t>(src.top) * nPitch + src.left, nPitch, screen.xRow(0),
             screen.xPitch(), cw, ch, nColourKey, keyed);
}

bool xcBmap::xCopy(int32_t sx, int32_t sy, int32_t w, int32_t h, xcBmap* dest, int32_t dx, int32_t dy,
                   bool keyed) {
    // Loading a destination of this bitmap's group unloads this one.
    if (!dest || xLoad(0) != xk_OK || dest->xLoad(0) != xk_OK || !bLoaded) return false;
    if (w < 0) w = nWidth;
    if (h < 0) h = nHeight;
    // Both rectangles are checked in full before any pointer is formed; a single pixel outside
    // either bitmap refuses the whole copy.
    const xcRect src{sx, sy, sx + w, sy + h}, dst{dx, dy, dx + w, dy + h};
    if (!rectInside(src, nWidth, nHeight) || !rectInside(dst, dest->nWidth, dest->nHeight)) return false;
    const uint8_t* from = pSurface + static_cast<size_t>(sy) * nPitch + sx;
    uint8_t* to = dest->pSurface + static_cast<size_t>(dy) * dest->nPitch + dx;
    // With sy = 0 and dy = 1, going top down would overwrite row 1 before it was read, repeating
    // row 0 all the way down. Moving up or sideways, the normal order reads each row before it is
    // overwritten.
    if (dest == this && dy > sy) {
        // Overlapping copy within one bitmap downwards: rows from the bottom up.
        for (int32_t y = h - 1; y >= 0; --y)
            copyRows(from + static_cast<size_t>(y) * nPitch, nPitch, to + static_cast<size_t>(y) * nPitch,
                     nPitch, w, 1, nColourKey, keyed);
        return true;
    }
    copyRows(from, nPitch, to, dest->nPitch, w, h, nColourKey, keyed);
    return true;
}

bool xcBmap::xBlit(int32_t sx, int32_t sy, int32_t w, int32_t h, xcBmap* dest, int32_t dx, int32_t dy) {
    return xCopy(sx, sy, w, h, dest, dx, dy, false);
}

bool xcBmap::xTransBlit(int32_t sx, int32_t sy, int32_t w, int32_t h, xcBmap* dest, int32_t dx, int32_t dy) {
    return xCopy(sx, sy, w, h, dest, dx, dy, true);
}

void xcBmap::xGrabScr(int32_t x, int32_t y, int32_t w, int32_t h, int32_t dx, int32_t dy) {
    gDialogStack.xToScreen(&x, &y);
    xGrabScrAbs(x, y, w, h, dx, dy);
}

// A negative w or h copies nothing here; it does not mean the full size as in the other copies.
void xcBmap::xGrabScrAbs(int32_t x, int32_t y, int32_t w, int32_t h, int32_t dx, int32_t dy) {
    if (!gScreen || xLoad(0) != xk_OK) return;
    xAddScreenOffset(&x, &y);
    xcRect r{x, y, x + w, y + h};
    // Cutting columns off the left moves the target by the same amount: x = -3 with dx = 0 writes
    // from bitmap column 3 and leaves columns 0 to 2 as they were.
    if (r.left < 0) dx -= r.left, r.left = 0;
    if (r.top < 0) dy -= r.top, r.top = 0;
    r.right = std::min(r.right, gScreen->xGetWidth());
    r.bottom = std::min(r.bottom, gScreen->xGetHeight());
    const int32_t cw = r.right - r.left, ch = r.bottom - r.top;
    if (cw <= 0 || ch <= 0 || !rectInside({dx, dy, dx + cw, dy + ch}, nWidth, nHeight)) return;
    // The access rule takes the pointer off the rectangle first, so it is never part of the copy.
    xcScreenAccess screen(r.left, r.top, cw, ch);
    if (!screen) return;
    copyRows(screen.xRow(0), screen.xPitch(), pSurface + static_cast<size_t>(dy) * nPitch + dx, nPitch, cw,
             ch, 0, false);
}

// Hands out an address only: it does not load the bitmap, and gScreenMutex is not held for the
// caller.
uint8_t* xcBmap::xLock(int32_t* pitch, int32_t* flag, const xcRect* rect) {
    if (!bLoaded) return nullptr;
    const xcRect r = rect ? *rect : xcRect{0, 0, nWidth, nHeight};
    if (!rectInside(r, nWidth, nHeight)) return nullptr;
    if (pitch) *pitch = nPitch;
    if (flag) *flag = 0;
    pLock = pSurface + static_cast<size_t>(r.top) * nPitch + r.left;
    return pLock;
}

void xcBmap::xUnlock() {
    pLock = nullptr;
}

int16_t xcBmap::xSetColourKey(int32_t index) {
    nColourKey = index & 0xFF;
    bTransparent = 1;
    return xk_OK;
}

bool xcBmap::xSaveBmp(const char* fileName, const xcRect* rect) {
    if (!bLoaded || !fileName) return false;
    // The caller's inclusive edges become exclusive ones: 0, 0, 99, 49 is saved as 100 x 50
    // pixels. xLock then refuses a rectangle that leaves the bitmap.
    const xcRect r = rect ? xcRect{rect->left, rect->top, rect->right + 1, rect->bottom + 1}
                          : xcRect{0, 0, nWidth, nHeight};
    int32_t pitch = 0;
    const uint8_t* p = xLock(&pitch, nullptr, &r);
    if (!p) return false;
    platform::Rgb colours[256];
    for (int i = 0; i < 256; ++i) {
        uint8_t c[3];
        gPalette.xGetEntry(i, &c[0], &c[1], &c[2]);
        // Palette components are scaled by 4 for the file, so 63 is written as 252.
        colours[i] = {static_cast<uint8_t>(c[0] * 4), static_cast<uint8_t>(c[1] * 4),
                      static_cast<uint8_t>(c[2] * 4)};
    }
    std::vector<uint8_t> bytes = platform::encodeBmp8(p, pitch, r.right - r.left, r.bottom - r.top, colours);
    xUnlock();
    // A failed write keeps any old file and is reported.
    return xWriteFileAtomic(fileName, 0, bytes.data(), static_cast<uint32_t>(bytes.size()));
}
