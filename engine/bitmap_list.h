// The catalogue of the game's bitmaps, read once from the resource container's bitmap directory
// (chunk type 2, id 0); everything else names a bitmap by its id.
#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "engine/bitmap.h"
#include "engine/list.h"

class xcScreen;

#pragma pack(push, 1)
// One bitmap directory record (record 0 of the chunk is unused).
struct xcBmapRecord {
    int32_t nId;
    char szName[32];      // NUL-terminated, without extension
    int32_t nLocation;    // file kind
    int32_t nTransparent; // nonzero: colour 11 is not drawn
    int32_t nPreload;     // nonzero: loaded at start-up
    int32_t nWidth;       // for a blank bitmap; 0 or less keeps the current value
    int32_t nHeight;
    int32_t nGroup;
};
#pragma pack(pop)
static_assert(sizeof(xcBmapRecord) == 60);
static_assert(offsetof(xcBmapRecord, szName) == 4 && offsetof(xcBmapRecord, nLocation) == 36 &&
              offsetof(xcBmapRecord, nTransparent) == 40 && offsetof(xcBmapRecord, nPreload) == 44 &&
              offsetof(xcBmapRecord, nWidth) == 48 && offsetof(xcBmapRecord, nHeight) == 52 &&
              offsetof(xcBmapRecord, nGroup) == 56);

class xcBmapList : public xcList {
public:
    xcBmapList();
    ~xcBmapList() override;

    // Reads the bitmap directory: 0, 28 (no chunk) or 29 (a record could not be read; the
    // bitmaps added so far stay). Preloaded bitmaps are loaded as they are added.
    int16_t xInit();
    // Appends a bitmap described by a directory record (loading it when it says preload).
    xcBmap* xAdd(const xcBmapRecord& record);

    xcBmap* xFind(int32_t id); // the first bitmap added with that id
    xcBmap* xFindLoadedInGroup(uint32_t group);
    void xUnloadAll();
    // Unloads every bitmap and forgets them all (tests, a second start).
    void xRemoveAll();
    void xSetScreen(xcScreen* screen) { pScreen = screen; }

private:
    // Nodes come and go only through xAdd and xRemoveAll, which keep the index.
    using xcList::xAppend;
    using xcList::xClear;
    using xcList::xInsert;

    xcScreen* pScreen = nullptr;
    std::unordered_map<int32_t, xcBmap*> mById; // lookups by id happen on every draw and load
};

extern xcBmapList gBmapList;
