// One image of the game: an 8-bit surface of palette indices, loaded on demand from "%s.BMP" or
// "%s.PCX" or made blank, and copied to the screen (clipped, under the screen access rule) or to
// another bitmap (not clipped: a rectangle outside either surface copies nothing).
#pragma once
#include <cstdint>

#include "engine/rect.h"

struct xcImage;

// Reads and decodes the picture "<name>.BMP", else "<name>.PCX", of a file kind: xLoad's result codes.
int16_t xDecodePictureFile(const char* name, uint32_t kind, xcImage& image);
// Where bitmaps take their pictures from: the files, unless a program puts a source of its own in
// their place (nullptr: the files again).
using xPictureSource = int16_t (*)(const char* name, uint32_t kind, xcImage& image);
void xSetPictureSource(xPictureSource source);

class xcBmap {
public:
    int32_t nId = 0;
    uint32_t bLoaded = 0;
    uint32_t bTransparent = 0; // colour 11 is not drawn by the transparent copies
    char szName[32] = {};      // without extension; "None" or "" for a blank bitmap
    uint32_t nLocation = 0;    // file kind
    int32_t nWidth = 0;
    int32_t nHeight = 0;
    uint32_t nGroup = 0; // at most one bitmap of a nonzero group is loaded at a time

    xcBmap() = default;
    ~xcBmap();
    xcBmap(const xcBmap&) = delete;
    xcBmap& operator=(const xcBmap&) = delete;

    // Width and height are stored only when greater than 0. Returns 0.
    int16_t xSet(int32_t id, const char* name, uint32_t location, bool transparent, int32_t width,
                 int32_t height, uint32_t group);
    // A blank bitmap of that size ("None").
    int16_t xCreate(int32_t width, int32_t height);
    // 0, or 20 (no file), 21 (not a valid picture), 23 (no size for a blank one), 24 (no memory).
    int16_t xLoad(int32_t flags = 0);
    void xUnload();
    bool xReload();
    bool xIsLoaded() const { return bLoaded != 0; }

    // To the screen at a point relative to the current dialog (xBlitScr, xTransScr) or in absolute
    // screen pixels (the Abs forms); clipped to the screen. A negative w or h is the full size.
    void xBlitScr(int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t dx, int32_t dy);
    void xBlitScrAbs(int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t dx, int32_t dy);
    void xTransScr(int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t dx, int32_t dy);
    void xTransScrAbs(int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t dx, int32_t dy);

    // To another bitmap, not clipped; true when copied.
    bool xBlit(int32_t sx, int32_t sy, int32_t w, int32_t h, xcBmap* dest, int32_t dx, int32_t dy);
    bool xTransBlit(int32_t sx, int32_t sy, int32_t w, int32_t h, xcBmap* dest, int32_t dx, int32_t dy);

    // A screen rectangle into this bitmap at dx, dy, clipped to the screen; never captures the pointer.
    void xGrabScr(int32_t x, int32_t y, int32_t w, int32_t h, int32_t dx, int32_t dy);
    void xGrabScrAbs(int32_t x, int32_t y, int32_t w, int32_t h, int32_t dx, int32_t dy);

    // The first pixel of the rectangle (right and bottom exclusive; null: the whole bitmap), or
    // null when it is not wholly inside or the bitmap is not loaded. Writes the pitch and 0 to the flag.
    uint8_t* xLock(int32_t* pitch, int32_t* flag, const xcRect* rect);
    void xUnlock();

    // The colour not drawn by the transparent copies: 0, and the bitmap becomes transparent.
    int16_t xSetColourKey(int32_t index);
    // Writes the bitmap (or the rectangle, right and bottom inclusive) as an 8-bit BMP; false when
    // the file cannot be written completely.
    bool xSaveBmp(const char* fileName, const xcRect* rect);

    const uint8_t* xPixels() const { return pSurface; }
    int32_t xPitch() const { return nPitch; }

private:
    bool xIsBlank() const;
    int16_t xAllocate(int32_t width, int32_t height);
    void xScreenCopy(int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t dx, int32_t dy, bool keyed);
    bool xCopy(int32_t sx, int32_t sy, int32_t w, int32_t h, xcBmap* dest, int32_t dx, int32_t dy,
               bool keyed);

    uint8_t* pSurface = nullptr;
    int32_t nPitch = 0;
    int32_t nColourKey = 11;
    uint8_t* pLock = nullptr;
};
