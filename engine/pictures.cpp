/*
 * Turns the records of the picture table into list items and draws one as a rectangle cut from its
 * bitmap. A picture holds only its bitmap's id, so the bitmap is looked up at each draw, and an id
 * that is not found draws nothing.
 */
#include "engine/pictures.h"

#include "engine/bitmap_list.h"
#include "engine/dialog_stack.h"
#include "engine/res_file.h"
#include "engine/result_codes.h"

xcPictureList gPictureList;

void xcPicture::xGetRect(int32_t* x, int32_t* y, int32_t* w, int32_t* h) const {
    *x = nSourceX;
    *y = nSourceY;
    *w = nWidth;
    *h = nHeight;
}

void xcPicture::xGetSize(int32_t* w, int32_t* h) const {
    *w = nWidth;
    *h = nHeight;
}

void xcPicture::xDraw(int32_t x, int32_t y, int32_t paintId) const {
    // Tested before the bitmap lookup, so a custom-draw picture needs no bitmap. For picture 12, a
    // paintId of -1 passes 12 as both first and last argument, while a paintId of 5 passes 5 first
    // and 12 last.
    if (nCustomDraw) {
        gDialogStack.xPaint(paintId < 0 ? nId : paintId, x, y, nId);
        return;
    }
    xcBmap* bm = gBmapList.xFind(nBitmap);
    if (!bm) return;
    if (nTransparent)
        bm->xTransScr(nSourceX, nSourceY, nWidth, nHeight, x, y);
    else
        bm->xBlitScr(nSourceX, nSourceY, nWidth, nHeight, x, y);
}

xcPictureList::xcPictureList() : xcList(static_cast<int16_t>(sizeof(xcPicture)), 50) {}

int16_t xcPictureList::xInit() {
    xcChunkHeader chunk;
    if (!gResFile.xFindChunk(xk_CHUNK_PICTURES, 0, &chunk)) return xk_ERROR_NOPICTCHUNK;
    // Starts past the unused record 0: a count of 5 adds records 1 to 4, and a count of 0 or 1
    // adds nothing and still succeeds.
    for (uint32_t i = 1; i < chunk.dwCount; ++i) {
        xcPictureRecord record;
        // Also fails when the chunk's record size is not 32, so a table of another layout stops at
        // its first record.
        if (!gResFile.xReadRecord(xk_CHUNK_PICTURES, 0, i, &record, sizeof record))
            return xk_ERROR_PICTRECORD;
        xAdd(record);
    }
    return xk_OK;
}

xcPicture* xcPictureList::xAdd(const xcPictureRecord& r) {
    xcPicture p;
    p.nId = r.nId;
    p.nSourceX = r.nSourceX;
    p.nSourceY = r.nSourceY;
    p.nWidth = r.nWidth;
    p.nHeight = r.nHeight;
    p.nTransparent = r.nTransparent;
    p.nCustomDraw = r.nCustomDraw;
    p.nBitmap = r.nBitmap;
    xcListNode* node = xAppend(&p);
    return node ? static_cast<xcPicture*>(node->pItem) : nullptr;
}

// Linear search; with duplicate ids the first in list order wins.
xcPicture* xcPictureList::xFind(int32_t id) {
    for (xcListNode* n = pHead; n; n = n->pNext)
        if (static_cast<xcPicture*>(n->pItem)->nId == id) return static_cast<xcPicture*>(n->pItem);
    return nullptr;
}
