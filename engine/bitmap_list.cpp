/*
 * Fills the catalogue from the resource directory and keeps two views of it: the linked list,
 * which holds the bitmaps themselves, and mById, which points into the list's nodes. xAdd extends
 * both, and xRemoveAll empties both. Surfaces belong to the bitmaps and have to be freed while the
 * nodes still exist.
 */
#include "engine/bitmap_list.h"

#include "engine/debug_log.h"
#include "engine/res_file.h"
#include "engine/result_codes.h"

xcBmapList gBmapList;

xcBmapList::xcBmapList() : xcList(static_cast<int16_t>(sizeof(xcBmap)), 16) {}

// Runs before the base class destructor, while the nodes can still be walked.
xcBmapList::~xcBmapList() {
    xUnloadAll();
}

int16_t xcBmapList::xInit() {
    xcChunkHeader chunk;
    if (!gResFile.xFindChunk(xk_CHUNK_BITMAPS, 0, &chunk)) return xk_ERROR_NOBMAPCHUNK;
    xDebugLog(10, "xcBmapList::xInit: %d bitmaps\n", static_cast<int>(chunk.dwCount));
    // Starts at 1 because record 0 is unused: a count of 5 gives four bitmaps.
    for (uint32_t i = 1; i < chunk.dwCount; ++i) {
        xcBmapRecord record;
        if (!gResFile.xReadRecord(xk_CHUNK_BITMAPS, 0, i, &record, sizeof record)) {
            xDebugLog(0, "xcBmapList::xInit: xk_ERROR_BMAPNOTFOUND\n");
            return xk_ERROR_BMAPNOTFOUND;
        }
        xAdd(record);
    }
    return xk_OK;
}

xcBmap* xcBmapList::xAdd(const xcBmapRecord& record) {
    // One byte longer than the record's field, so a name filling all 32 bytes still ends in a
    // zero.
    char name[sizeof record.szName + 1] = {};
    for (size_t i = 0; i < sizeof record.szName && record.szName[i]; ++i) name[i] = record.szName[i];
    // The list stores items by their bytes: a fresh, unloaded bitmap owns nothing, so its bytes are
    // the whole of it.
    xcBmap fresh;
    xcListNode* node = xAppend(&fresh);
    if (!node) return nullptr;
    auto* bm = static_cast<xcBmap*>(node->pItem);
    // From here on the list's copy is the bitmap; fresh is destroyed on return.
    bm->xSet(record.nId, name, static_cast<uint32_t>(record.nLocation), record.nTransparent != 0,
             record.nWidth, record.nHeight, static_cast<uint32_t>(record.nGroup));
    mById.emplace(record.nId, bm); // an id added twice keeps its first bitmap
    // A failed preload keeps the bitmap in the catalogue, and its next use tries again.
    if (record.nPreload) bm->xLoad(0);
    return bm;
}

xcBmap* xcBmapList::xFind(int32_t id) {
    const auto it = mById.find(id);
    return it == mById.end() ? nullptr : it->second;
}

xcBmap* xcBmapList::xFindLoadedInGroup(uint32_t group) {
    for (xcListNode* n = pHead; n; n = n->pNext) {
        auto* bm = static_cast<xcBmap*>(n->pItem);
        if (bm->nGroup == group && bm->bLoaded) return bm;
    }
    return nullptr;
}

void xcBmapList::xUnloadAll() {
    for (xcListNode* n = pHead; n; n = n->pNext) static_cast<xcBmap*>(n->pItem)->xUnload();
}

void xcBmapList::xRemoveAll() {
    xUnloadAll();
    // Emptied before the nodes go, so no entry outlives its bitmap.
    mById.clear();
    xClear();
}
