/*
 * Opens and clears the display, then hands out pixel addresses under gScreenMutex. A successful
 * xLock keeps the mutex until its xUnlock, and the end of the last nested lock requests a present.
 * xcScreenAccess wraps this pair for one drawing operation and keeps the animated cursor out of
 * the way meanwhile.
 */
#include "engine/screen.h"

#include <algorithm>

#include "engine/anim_cursor.h"
#include "engine/application.h"
#include "engine/dialog_stack.h"
#include "platform/display.h"
#include "platform/screen_mutex.h"

xcScreen* gScreen = nullptr;

xcScreen::xcScreen(int32_t width, int32_t height) : nWidth(width), nHeight(height) {
    bValid = xInit();
    // Closes a display that was opened before a later step failed.
    if (!bValid) xRelease();
}

xcScreen::~xcScreen() {
    // Cleared only if it points here, so another screen installed meanwhile stays.
    if (gScreen == this) gScreen = nullptr;
    xRelease();
}

bool xcScreen::xInit() {
    if (gScreenWindowed) platform::requestWindow();
    if (!platform::openDisplay(nWidth, nHeight)) return false;
    return xCreatePrimary() && xPrepare();
}

bool xcScreen::xCreatePrimary() {
    bValid = true; // the lock below needs it
    int32_t pitch = 0;
    if (uint8_t* p = xLock(&pitch, nullptr, nullptr)) {
        // Row by row, because the pitch may be larger than the width.
        for (int32_t y = 0; y < nHeight; ++y)
            std::fill_n(p + static_cast<intptr_t>(y) * pitch, nWidth, uint8_t{0});
        xUnlock();
    }
    return true;
}

void xcScreen::xRelease() {
    if (platform::display().isOpen()) platform::display().close();
    bValid = false;
}

uint8_t* xcScreen::xLock(int32_t* pitch, int32_t* flag, const xcRect* rect) {
    gScreenMutex.lock();
    platform::Display& d = platform::display();
    uint8_t* base = bValid ? d.pixels() : nullptr;
    xcRect r = rect ? *rect : xcRect{0, 0, d.width(), d.height()};
    if (!base || r.left < 0 || r.top < 0 || r.right > d.width() || r.bottom > d.height() ||
        r.left >= r.right || r.top >= r.bottom) {
        // A failed lock gives the mutex back and is not counted, so it must not be paired with
        // xUnlock.
        gScreenMutex.unlock();
        return nullptr;
    }
    ++nLocks;
    if (pitch) *pitch = d.pitch();
    if (flag) *flag = 0;
    // With a pitch of 640, left 10 and top 2 give base + 1290.
    return base + static_cast<intptr_t>(r.top) * d.pitch() + r.left;
}

void xcScreen::xUnlock() {
    if (nLocks == 0) return;
    // Counted down before the mutex is freed, since the mutex guards the count.
    if (--nLocks == 0) platform::display().requestPresent();
    gScreenMutex.unlock();
}

void xAddScreenOffset(int32_t* x, int32_t* y) {
    *x += gVorn.nScreenOffsetX;
    *y += gVorn.nScreenOffsetY;
}

void xToScreen(int32_t* x, int32_t* y) {
    xAddScreenOffset(x, y);
    gDialogStack.xToScreen(x, y);
}

xcScreenAccess::xcScreenAccess(int32_t x, int32_t y, int32_t w, int32_t h) {
    // Taken before the cursor is moved off and held until the destructor ends, so no other thread
    // that takes this mutex can draw in between; the lock inside xLock nests in it.
    gScreenMutex.lock();
    if (gAnimCursor) gAnimCursor->xBeginScreenBlit(x, y, w, h);
    if (gScreen && w > 0 && h > 0) {
        xcRect r{x, y, x + w, y + h};
        pBase = gScreen->xLock(&nPitch, nullptr, &r);
    }
}

xcScreenAccess::~xcScreenAccess() {
    // pBase is set only by a successful lock, so a failed one is not unlocked here.
    if (pBase) gScreen->xUnlock();
    if (gAnimCursor) gAnimCursor->xEndScreenBlit();
    gScreenMutex.unlock();
}
