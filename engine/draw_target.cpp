/*
 * Ties a rectangle of the screen or a bitmap to a base pointer and pitch; the bitmap lock taken
 * here is undone on destruction.
 */
#include "engine/draw_target.h"

#include "engine/bitmap_list.h"

xcDrawTarget::xcDrawTarget(int32_t target, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (target == 0) {
        screen.emplace(x, y, w, h);
        if (*screen) {
            pBase = screen->xRow(0);
            nPitch = screen->xPitch();
        }
        return;
    }
    pBmap = gBmapList.xFind(target);
    if (!pBmap || w <= 0 || h <= 0 || pBmap->xLoad(0) != 0) return;
    xcRect r{x, y, x + w, y + h};
    pBase = pBmap->xLock(&nPitch, nullptr, &r);
}

xcDrawTarget::~xcDrawTarget() {
    // A refused lock left pBase null and needs no unlock.
    if (!screen && pBase) pBmap->xUnlock();
}
