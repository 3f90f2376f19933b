/*
 * Looks pictures up by id in the engine's bitmap list, then loads, unloads, renames or blits them.
 * No bitmap pointer is kept between calls: an unknown id gives false, or does nothing for an
 * unload. loadBitmapFile goes through setBitmapFile first, so a refused name never reaches the
 * load.
 */
#include "world/picture_binding.h"

#include "engine/bitmap.h"
#include "engine/bitmap_list.h"
#include "engine/debug_log.h"
#include "platform/file_system.h"

bool loadBitmapById(int32_t id) {
    xcBmap* bitmap = gBmapList.xFind(id);
    return bitmap && bitmap->xLoad(0) == 0;
}

void unloadBitmapById(int32_t id) {
    if (xcBmap* bitmap = gBmapList.xFind(id)) bitmap->xUnload();
}

bool setBitmapFile(int32_t id, const char* name, int32_t kind) {
    xcBmap* bitmap = gBmapList.xFind(id);
    if (!bitmap) return false;
    // An empty name is the engine's blank bitmap; any other name must stay inside its folder.
    if (name && *name && !platform::isPlainName(name)) {
        xDebugLog(0, "Picture name refused: \"%s\"\n", name);
        return false;
    }
    // Comes after the name check, so a refused name leaves the present picture loaded.
    bitmap->xUnload();
    bitmap->xSet(bitmap->nId, name ? name : "", static_cast<uint32_t>(kind), bitmap->bTransparent != 0, 0, 0,
                 bitmap->nGroup);
    return true;
}

bool loadBitmapFile(int32_t id, const char* name, int32_t kind) {
    return setBitmapFile(id, name, kind) && loadBitmapById(id);
}

bool copyBitmapRect(int32_t from, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t to, int32_t dx,
                    int32_t dy) {
    xcBmap* source = gBmapList.xFind(from);
    xcBmap* target = gBmapList.xFind(to);
    // The target is loaded if need be before it is drawn into; xLoad gives 0 on success.
    if (!source || !target || (!target->xIsLoaded() && target->xLoad(0) != 0)) return false;
    return source->xBlit(sx, sy, w, h, target, dx, dy);
}
