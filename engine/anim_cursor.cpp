/*
 * Draws a software mouse pointer by saving the screen pixels under it, composing a frame over a
 * copy of them, and putting the saved pixels back before it moves. xStep follows the mouse and
 * advances the frame, while the begin and end pair takes the pointer off around other drawing.
 * These paths share the position, the saved background and the record of what is shown, so they
 * must run under gScreenMutex. A type has to be created before xSetType can make it current, and
 * nothing is drawn until one is.
 */
#include "engine/anim_cursor.h"

#include <chrono>
#include <new>

#include "engine/bitmap_list.h"
#include "engine/debug_log.h"
#include "engine/result_codes.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/screen_mutex.h"

xcAnimCursor* gAnimCursor = nullptr;

namespace {
// Marks the pointer's own drawing, so that the screen operations it uses do not act on it.
class DrawingScope {
public:
    // The old value is kept, so a scope opened inside another leaves the flag set when it ends.
    explicit DrawingScope(std::atomic<bool>& flag) : flag(flag), was(flag.exchange(true)) {}
    ~DrawingScope() { flag.store(was); }

private:
    std::atomic<bool>& flag;
    bool was;
};
} // namespace

xcAnimCursor::xcAnimCursor(int32_t slots, bool startThread) : nSlots(slots) {
    background.xCreate(xk_CURSOR_MAXSIZE, xk_CURSOR_MAXSIZE);
    work.xCreate(xk_CURSOR_MAXSIZE, xk_CURSOR_MAXSIZE);
    background.xLoad(0);
    work.xLoad(0);
    xDebugLog(9, "xcAnimCursor::xcAnimCursor: (maxCursors=%d)\n", slots);
    if (startThread) thread = std::thread(&xcAnimCursor::xThreadMain, this);
}

xcAnimCursor::~xcAnimCursor() {
    // The join comes before the members the thread uses are destroyed; destroying a std::thread
    // that is still joinable would end the program.
    xStopThread();
    if (gAnimCursor == this) gAnimCursor = nullptr;
    if (bSystemCursorHidden) platform::display().setSystemCursorVisible(true);
}

void xcAnimCursor::xStopThread() {
    {
        std::lock_guard<std::mutex> lock(stopMutex);
        // Set under the mutex although it is atomic: otherwise the change could fall between the
        // predicate check and the wait, and the wake-up would be lost until the 10 ms ran out.
        bStop = true;
    }
    stopSignal.notify_all();
    if (thread.joinable()) thread.join();
}

void xcAnimCursor::xThreadMain() {
    using namespace std::chrono_literals;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(stopMutex);
            if (stopSignal.wait_for(lock, 10ms, [this] { return bStop.load(); })) return;
        }
        // A shortcut without the lock; xStep tests bSuspended again once it holds gScreenMutex.
        if (bPaused || bSuspended) continue;
        // The main thread is drawing the pointer: let it finish.
        while (bDrawing && !bStop) std::this_thread::sleep_for(1ms);
        xStep();
    }
}

xcCursorRec* xcAnimCursor::xFindCursorRec(int32_t type) {
    xDebugLog(11, "xcAnimCursor::findCursorRec: %d\n", type);
    // Type 0 marks a free slot, so searching for 0 yields the first free record, which is how
    // xCreateType gets its slot.
    for (xcCursorRec& r : records)
        if (r.nType == type) return &r;
    return nullptr;
}

int16_t xcAnimCursor::xCreateType(int32_t type, int32_t bitmap, int32_t width, int32_t height, int32_t hotX,
                                  int32_t hotY, int32_t frames, int32_t periodTenths, int32_t originX,
                                  int32_t originY) {
    xcScreenMutexLock lock(gScreenMutex);
    xDebugLog(9, "xcAnimCursor::xCreateType: type=%d, bm=%d sz=%d,%d\n", type, bitmap, width, height);
    // The table is sized once and never grows, because pCurrent and pShown point into it and a
    // reallocation would leave them dangling.
    if (records.empty()) {
        if (nSlots <= 0) return xk_ERROR_NOMEMORY;
        try {
            records.assign(static_cast<size_t>(nSlots), xcCursorRec{});
        } catch (const std::bad_alloc&) {
            return xk_ERROR_NOMEMORY;
        }
        platform::display().setSystemCursorVisible(false);
        bSystemCursorHidden = true;
    }
    xcCursorRec* rec = xFindCursorRec(0);
    if (!rec) return xk_ERROR_NOMEMORY;
    xcBmap* bm = gBmapList.xFind(bitmap);
    if (!bm) return xk_ERROR_CURSORBMAP;
    if (int16_t rc = bm->xLoad(0)) return rc;
    // The slot is written only after every check has passed, so a failed call leaves it at type 0
    // and still free.
    rec->nType = type;
    rec->nBitmap = bitmap;
    rec->pBmap = bm;
    rec->nWidth = width;
    rec->nHeight = height;
    rec->nHotX = hotX;
    rec->nHotY = hotY;
    rec->nOriginX = originX;
    rec->nOriginY = originY;
    rec->nFrames = frames;
    // Tenths of a second become milliseconds: 5 gives 500. Zero or a negative period gives 0,
    // which lets the frame advance on any step where the clock has moved.
    rec->nPeriod = periodTenths > 0 ? static_cast<uint32_t>(periodTenths) * 100u : 0u;
    rec->nValid = xk_CURSOR_VALID;
    xDebugLog(9, "xcAnimCursor::xCreateType: end\n");
    return xk_OK;
}

int32_t xcAnimCursor::xSetType(int32_t type) {
    xcScreenMutexLock lock(gScreenMutex);
    xDebugLog(9, "xcAnimCursor::xSetType: %d\n", type);
    const int32_t previous = pCurrent ? pCurrent->nType : 0;
    // Type 0 is refused here, since the search would answer it with an empty slot.
    xcCursorRec* rec = type != 0 ? xFindCursorRec(type) : nullptr;
    if (!rec) {
        xDebugLog(0, "xcAnimCursor::xSetType: bad type\n");
        return previous;
    }
    pCurrent = rec;
    xLoadSheet();
    xDebugLog(9, "xcAnimCursor::xSetType: end\n");
    return previous;
}

int32_t xcAnimCursor::xGetType() const {
    xcScreenMutexLock lock(gScreenMutex);
    return pCurrent ? pCurrent->nType : 0;
}

void xcAnimCursor::xHide() {
    xcScreenMutexLock lock(gScreenMutex);
    if (nHideCount == UINT8_MAX) return; // saturates: an unbalanced caller cannot wrap it to "shown"
    if (++nHideCount == 1) xErase();
}

void xcAnimCursor::xShow() {
    xcScreenMutexLock lock(gScreenMutex);
    if (nHideCount == 0) return; // a show without a hide must not hide the pointer for good
    if (--nHideCount == 0) {
        // The sheet may have been unloaded while the pointer was hidden, and xDraw does nothing
        // without a loaded one.
        xLoadSheet();
        xDraw();
    }
}

void xcAnimCursor::xBeginScreenBlit(int32_t x, int32_t y, int32_t w, int32_t h) {
    if (bDrawing) return;
    // Screen operations may nest; only the outermost takes the pointer off and puts it back.
    if (nBlitDepth++ > 0) return;
    // The depth is already counted at this point, so the matching end balances even when there is
    // no pointer to take off.
    if (!pCurrent || nHideCount || bSuspended) return;
    bSuspended = 1;
    // With the pointer at x 100 and 32 wide, an operation starting at x 132 still counts, as 100 +
    // 32 >= 132.
    const int32_t pw = pCurrent->nWidth, ph = pCurrent->nHeight;
    // Touching edges count: the pointer is erased then as well.
    if (x + w >= nX && nX + pw >= x && y + h >= nY && nY + ph >= y) {
        bErasedForBlit = 1;
        xErase();
    } else {
        bErasedForBlit = 0;
    }
}

void xcAnimCursor::xEndScreenBlit() {
    if (bDrawing || nBlitDepth == 0) return;
    if (--nBlitDepth > 0) return;
    if (!pCurrent) return;
    bSuspended = 0;
    if (bErasedForBlit && !nHideCount) xDraw();
    bErasedForBlit = 0;
}

// Only a loaded sheet is drawn from: the thread never loads one (a load may unload another bitmap
// of its group that the main thread is using). The main thread loads it again when it sets a type
// or shows the pointer.
bool xcAnimCursor::xMayDraw() const {
    return pCurrent && pCurrent->nValid == xk_CURSOR_VALID && pCurrent->pBmap &&
           pCurrent->pBmap->xIsLoaded() && pCurrent->nWidth > 0 && pCurrent->nHeight > 0;
}

void xcAnimCursor::xLoadSheet() {
    if (pCurrent && pCurrent->pBmap && !pCurrent->pBmap->xIsLoaded()) pCurrent->pBmap->xLoad(0);
}

void xcAnimCursor::xStep() {
    xcScreenMutexLock lock(gScreenMutex);
    if (!xMayDraw() || bSuspended) return;
    int32_t mx, my;
    platform::input().mousePosition(mx, my);
    const int32_t x = mx - pCurrent->nHotX, y = my - pCurrent->nHotY;
    if (x != nX || y != nY) {
        // Erase before changing nX and nY: xErase puts the background back at those coordinates. A
        // hidden pointer still follows the mouse, so it reappears in the right place.
        if (!nHideCount) xErase();
        nX = x;
        nY = y;
        if (!nHideCount) xDraw();
    }
    const uint32_t now = platform::msClock();
    // Strictly greater, so a period of 500 advances at 501 ms. The clock restarts from now, and a
    // late step moves on one frame without catching up.
    if (platform::msElapsed(now, nLastFrameTime) > pCurrent->nPeriod) {
        nFrame = pCurrent->nFrames > 0 ? (nFrame + 1) % pCurrent->nFrames : 0;
        nLastFrameTime = now;
        if (!nHideCount) xRedrawInPlace();
    }
}

void xcAnimCursor::xComposeFrame() {
    const xcCursorRec& c = *pCurrent;
    // A 128-pixel bitmap with 32 x 32 frames holds 4 per row, so frame 5 lies 32 right and 32
    // below the origin. The minimum of 1 prevents a division by zero when the bitmap is narrower
    // than a frame.
    const int32_t perRow = std::max<int32_t>(1, c.pBmap->nWidth / c.nWidth);
    const int32_t fx = c.nOriginX + (nFrame % perRow) * c.nWidth;
    const int32_t fy = c.nOriginY + (nFrame / perRow) * c.nHeight;
    // Needs the clean background in work already. The screen then receives the finished rectangle
    // in one blit, without showing the bare background first.
    c.pBmap->xTransBlit(fx, fy, c.nWidth, c.nHeight, &work, 0, 0);
    work.xBlitScrAbs(0, 0, c.nWidth, c.nHeight, nX, nY);
    pShown = pCurrent;
    nShownFrame = nFrame;
}

void xcAnimCursor::xDraw() {
    if (!xMayDraw()) return;
    DrawingScope drawing(bDrawing);
    xDebugLog(12, "xcAnimCursor::draw: frameNum=%d\n", nFrame);
    const int32_t w = pCurrent->nWidth, h = pCurrent->nHeight;
    // Grabbed only while the pointer is off the screen; otherwise its own pixels would be saved as
    // background.
    if (!bBackgroundSaved) {
        background.xGrabScrAbs(nX, nY, w, h, 0, 0);
        bBackgroundSaved = 1;
        nSavedW = w;
        nSavedH = h;
    }
    work.xGrabScrAbs(nX, nY, w, h, 0, 0);
    xComposeFrame();
}

void xcAnimCursor::xErase() {
    DrawingScope drawing(bDrawing);
    xDebugLog(12, "xcAnimCursor::erase:\n");
    if (!bBackgroundSaved) return;
    // Uses the saved size, not the current type's, because xSetType may have changed the shape
    // since the background was taken.
    background.xBlitScrAbs(0, 0, nSavedW, nSavedH, nX, nY);
    bBackgroundSaved = 0;
    pShown = nullptr;
}

void xcAnimCursor::xRedrawInPlace() {
    if (!xMayDraw()) return;
    if (!bBackgroundSaved) return xDraw();
    // The same image already on the screen: nothing to draw (and nothing to present).
    if (pShown == pCurrent && nShownFrame == nFrame) return;
    if (nSavedW != pCurrent->nWidth || nSavedH != pCurrent->nHeight) {
        // Another shape size: its background is another rectangle.
        xErase();
        return xDraw();
    }
    DrawingScope drawing(bDrawing);
    // Starts from the saved background, since the screen at this place still shows the previous
    // frame.
    background.xBlit(0, 0, nSavedW, nSavedH, &work, 0, 0);
    xComposeFrame();
}
