// Pictures: named rectangles of bitmaps (icons, button faces, frame pieces) from the resource
// container's picture table (chunk type 4, id 0), drawn by id. A custom-draw picture is drawn by
// the top window's paint callback instead.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/list.h"

#pragma pack(push, 1)
// One picture table record (record 0 of the chunk is unused).
struct xcPictureRecord {
    int32_t nId;
    int32_t nBitmap;
    int32_t nTransparent; // nonzero: colour 11 is not drawn
    int32_t nCustomDraw;  // nonzero: drawn by the window's paint callback
    int32_t nSourceX;
    int32_t nSourceY;
    int32_t nWidth;
    int32_t nHeight;
};
#pragma pack(pop)
static_assert(sizeof(xcPictureRecord) == 32);
static_assert(offsetof(xcPictureRecord, nBitmap) == 4 && offsetof(xcPictureRecord, nTransparent) == 8 &&
              offsetof(xcPictureRecord, nCustomDraw) == 12 && offsetof(xcPictureRecord, nSourceX) == 16 &&
              offsetof(xcPictureRecord, nSourceY) == 20 && offsetof(xcPictureRecord, nWidth) == 24 &&
              offsetof(xcPictureRecord, nHeight) == 28);

class xcPicture {
public:
    int32_t nId = 0;
    int32_t nSourceX = 0, nSourceY = 0, nWidth = 0, nHeight = 0;
    int32_t nTransparent = 0;
    int32_t nCustomDraw = 0;
    int32_t nBitmap = 0;

    void xGetRect(int32_t* x, int32_t* y, int32_t* w, int32_t* h) const;
    void xGetSize(int32_t* w, int32_t* h) const;
    // At a point relative to the current dialog. Custom-draw pictures ask the top window's paint
    // callback with (paintId, or the picture's id when paintId is negative; x; y; the picture's id).
    void xDraw(int32_t x, int32_t y, int32_t paintId) const;
};

class xcPictureList : public xcList {
public:
    xcPictureList();
    ~xcPictureList() override = default;

    // Reads the picture table: 0, 34 (no chunk) or 35 (a record could not be read; the pictures
    // added so far stay).
    int16_t xInit();
    xcPicture* xAdd(const xcPictureRecord& record);
    xcPicture* xFind(int32_t id);
};

extern xcPictureList gPictureList;
