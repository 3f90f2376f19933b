// The screen: the 8-bit primary surface of the display, its lock and the screen access rule that
// every drawing operation on the screen follows.
#pragma once
#include <cstdint>

#include "engine/rect.h"

class xcScreen {
public:
    // Opens the display at the given size (the game passes gScreenWidth and gScreenHeight) and
    // clears the surface to colour 0. xIsValid tells whether that worked.
    xcScreen(int32_t width, int32_t height);
    virtual ~xcScreen();
    xcScreen(const xcScreen&) = delete;
    xcScreen& operator=(const xcScreen&) = delete;

    virtual void xNoOp() {}

    bool xInit();
    bool xCreatePrimary();
    void xRelease();
    bool xIsValid() const { return bValid; }
    // Start-up hook of the game; nothing to prepare on our display.
    bool xPrepare() { return true; }

    int32_t xGetWidth() const { return nWidth; }
    int32_t xGetHeight() const { return nHeight; }

    // The address of the rectangle's first pixel (right and bottom exclusive; null: the whole
    // surface), or null when the rectangle is not wholly inside the surface. Writes the pitch and 0
    // to the flag. Locks nest (the screen mutex is recursive): each gets its own rectangle and the
    // pitch, and each needs its xUnlock. Hold gScreenMutex from before the lock until after the unlock.
    uint8_t* xLock(int32_t* pitch, int32_t* flag, const xcRect* rect);
    // Ends one lock; the last one asks the display for a present.
    void xUnlock();
    bool xIsLocked() const { return nLocks > 0; }

private:
    bool bValid = false;
    int32_t nWidth, nHeight;
    int32_t nLocks = 0;
};

// The display; null until the shell creates it.
extern xcScreen* gScreen;

// A point relative to the current dialog into screen pixels: the engine's screen offset, then
// the current dialog's origin.
void xToScreen(int32_t* x, int32_t* y);
// Only the engine's screen offset (for the absolute forms of blits and primitives).
void xAddScreenOffset(int32_t* x, int32_t* y);

// The screen access rule over an absolute screen rectangle: takes gScreenMutex, takes the cursor
// off the rectangle (it comes back afterwards) and locks the screen for it; the destructor undoes
// it in reverse. When the rectangle is not wholly on the screen (or there is no screen) the lock
// fails: xRow answers null and nothing may be drawn.
class xcScreenAccess {
public:
    xcScreenAccess(int32_t x, int32_t y, int32_t w, int32_t h);
    ~xcScreenAccess();
    xcScreenAccess(const xcScreenAccess&) = delete;
    xcScreenAccess& operator=(const xcScreenAccess&) = delete;

    explicit operator bool() const { return pBase != nullptr; }
    // Row r of the rectangle (0 at its top).
    uint8_t* xRow(int32_t r) const { return pBase ? pBase + static_cast<intptr_t>(r) * nPitch : nullptr; }
    int32_t xPitch() const { return nPitch; }

private:
    uint8_t* pBase = nullptr;
    int32_t nPitch = 0;
};
