// Reads an FLC file frame by frame into a frame buffer of game palette indices: the file's colours
// are matched once, on the first frame, to the nearest entries of the game palette, which itself
// never changes. Every frame decoded is copied to the screen at the decoder's position.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/file.h"

// The largest frame the decoder allocates (width x height).
inline constexpr int32_t xk_FLC_MAX_PIXELS = 1280 * 1024;

enum : uint32_t {
    xk_FLC_OK = 0,
    xk_FLC_NO_MEMORY = 1, // the frame is larger than the cap, or empty
    xk_FLC_NO_HEADER = 2,
    xk_FLC_NOT_OPENED = 3,
    xk_FLC_NOT_FLC = 4,
    xk_FLC_BAD_FRAME = 5, // a frame or one of its chunks does not read within its bounds
    xk_FLC_NO_FRAMES = 6,
};

class xcFlicDecoder {
public:
    // Opens the file (a full game path), decodes and shows the first frame at x, y. False with nError
    // set; the decoder is then closed. A file with no frames does not open.
    bool xOpen(const char* path, int32_t x, int32_t y);
    // Runs the frames; a decoder at its last frame starts over from the first.
    bool xStart();
    // Decodes and shows the next frame. False at the end (after the last counted frame, whose ring
    // frame is never decoded) or on a bad frame; running is then cleared. A decoder that is not
    // running reports more.
    bool xAdvance();
    void xStopRunning() { bRunning = 0; }
    void xClose();

    uint32_t bOpen = 0;
    uint32_t bRunning = 0;
    uint32_t bShowFrames = 0;
    uint32_t bTakeColours = 0;
    int32_t nLastFrame = 0; // frame count - 1
    int32_t nFrame = 0;     // frames advanced since the first
    uint32_t nError = xk_FLC_OK;
    int32_t nX = 0, nY = 0;

    int32_t xWidth() const { return nWidth; }
    int32_t xHeight() const { return nHeight; }
    const uint8_t* xFrameBuffer() const { return frame.data(); }
    const uint8_t* xColourMap() const { return byColourMap; }
    int32_t xFramesDecoded() const { return nDecoded; } // frames whose chunks were read, this play

private:
    bool fail(uint32_t error);
    bool seekTo(uint32_t offset);
    bool decodeFrame();
    bool decodeChunks(const uint8_t* data, uint32_t size, uint16_t chunks);
    void show() const;

    xcFile file;
    uint32_t nFileSize = 0;
    uint32_t nPos = 0; // where the next frame starts
    uint32_t nFrame1 = 0, nFrame2 = 0;
    int32_t nWidth = 0, nHeight = 0;
    int32_t nDecoded = 0;
    std::vector<uint8_t> frame;
    uint8_t byColourMap[256] = {};
};
