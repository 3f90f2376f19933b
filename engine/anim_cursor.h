// The mouse pointer, drawn by the engine into the screen: a table of cursor types (strips of
// frames in a bitmap, a hotspot, a frame period), moved and animated every 10 ms by a thread of
// its own under gScreenMutex. Every screen drawing operation calls xBeginScreenBlit and
// xEndScreenBlit around its work (the screen access rule does), so the pointer is erased before
// anything draws over it and never captured by a grab.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/bitmap.h"

struct xcCursorRec {
    int32_t nType = 0; // 0: free slot
    int32_t nBitmap = 0;
    xcBmap* pBmap = nullptr;
    int32_t nWidth = 0, nHeight = 0;
    int32_t nHotX = 0, nHotY = 0;
    int32_t nOriginX = 0, nOriginY = 0; // of frame 0 in the bitmap
    int32_t nFrames = 0;
    uint32_t nPeriod = 0; // ms
    int32_t nValid = 0;   // xk_CURSOR_VALID once defined
};

enum : int32_t { xk_CURSOR_VALID = 0x4242, xk_CURSOR_MAXSIZE = 100 };

class xcAnimCursor {
public:
    // Starts the 10 ms thread unless told not to (tests step by hand with a virtual clock).
    explicit xcAnimCursor(int32_t slots, bool startThread = true);
    // Stops and joins the thread first.
    ~xcAnimCursor();
    xcAnimCursor(const xcAnimCursor&) = delete;
    xcAnimCursor& operator=(const xcAnimCursor&) = delete;

    // Defines a type: frames of width x height from the bitmap, laid out in rows of bitmap width /
    // width frames from (originX, originY); period in tenths of a second. 0, 12 (bitmap not in the
    // list), 24 (table full) or the bitmap's load error.
    int16_t xCreateType(int32_t type, int32_t bitmap, int32_t width, int32_t height, int32_t hotX,
                        int32_t hotY, int32_t frames, int32_t periodTenths, int32_t originX, int32_t originY);
    // Main thread. Makes a type current (loading its sheet again when it was unloaded) and answers
    // the previous one (0 when none); an undefined type keeps the current one.
    int32_t xSetType(int32_t type);
    int32_t xGetType() const;

    // Nested: the pointer shows only when every xHide has had its xShow. A show without a hide
    // does nothing.
    void xHide();
    void xShow();
    uint8_t xGetHideCount() const { return nHideCount; }
    // While the application is in the background.
    void xSetPaused(bool paused) { bPaused = paused; }

    // Called inside gScreenMutex around every screen operation on the absolute rectangle.
    void xBeginScreenBlit(int32_t x, int32_t y, int32_t w, int32_t h);
    void xEndScreenBlit();

    // One step of the thread: follow the mouse, advance the frame. Takes gScreenMutex.
    void xStep();
    // Stops and joins the thread (idempotent); the pointer stays where it is.
    void xStopThread();

    // The pointer's top-left corner on the screen, and whether it is on the screen now.
    int32_t xGetX() const { return nX; }
    int32_t xGetY() const { return nY; }
    int32_t xGetFrame() const { return nFrame; }
    bool xIsDrawn() const { return bBackgroundSaved != 0; }

private:
    xcCursorRec* xFindCursorRec(int32_t type);
    void xThreadMain();
    void xDraw();
    void xErase();
    void xRedrawInPlace();
    void xComposeFrame();
    bool xMayDraw() const;
    void xLoadSheet(); // main thread only

    xcCursorRec* pCurrent = nullptr;
    std::atomic<uint32_t> bSuspended{0};
    int32_t nSlots;
    uint8_t nHideCount = 0;
    int32_t nX = 100, nY = 100;
    std::vector<xcCursorRec> records; // allocated at the first xCreateType
    uint32_t nLastFrameTime = 0;
    int32_t nFrame = 0;
    uint32_t bBackgroundSaved = 0;
    xcBmap background, work;
    int32_t nSavedW = 0, nSavedH = 0; // size of the saved background
    uint8_t bErasedForBlit = 0;
    int32_t nBlitDepth = 0;              // nesting of screen operations
    const xcCursorRec* pShown = nullptr; // type and frame now on the screen
    int32_t nShownFrame = -1;
    std::atomic<bool> bPaused{false};
    std::atomic<bool> bDrawing{false}; // the pointer itself is drawing on the screen
    bool bSystemCursorHidden = false;

    std::atomic<bool> bStop{false};
    std::mutex stopMutex;
    std::condition_variable stopSignal;
    std::thread thread;
};

// Created by the engine's start-up; null until then.
extern xcAnimCursor* gAnimCursor;
