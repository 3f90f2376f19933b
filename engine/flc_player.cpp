/*
 * Plays a catalogue animation on the screen in time with the clock. xPlayAt ends whatever plays,
 * reads size and speed through xOpen, and lets the decoder show the first frame; xTick then
 * advances it and xStop undoes it all. pCurrent and the media list's id change together through
 * setCurrent.
 */
#include "engine/flc_player.h"

#include "engine/flc_format.h"
#include "engine/media_list.h"
#include "engine/palette.h"
#include "engine/screen.h"
#include "platform/clock.h"

namespace {

xcFlic* pCurrent = nullptr;

void setCurrent(xcFlic* flic) {
    pCurrent = flic;
    gMediaList.nCurrentFlc = flic ? flic->nId : 0;
}

// Little-endian: the bytes 0x40, 0x01 give 0x0140 = 320.
uint32_t le(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

} // namespace

xcFlic* xCurrentFlic() {
    return pCurrent;
}

xcFlic::xcFlic(int32_t id, const char* name, uint32_t location, bool loop)
    : xcMediaEntry(xk_MEDIA_FLC, id, name, location, loop) {}

xcFlic::~xcFlic() {
    xStop();
    if (pCurrent == this) setCurrent(nullptr);
}

int16_t xcFlic::xOpen() {
    xcFile file;
    if (!xOpenFile(file, ".FLC")) return xk_MEDIA_NOT_FOUND;
    uint8_t header[xk_FLC_HEADER_SIZE];
    if (file.xRead(header, sizeof header) == sizeof header) {
        nWidth = static_cast<int32_t>(le(header + xk_FLC_AT_WIDTH, 2));
        nHeight = static_cast<int32_t>(le(header + xk_FLC_AT_HEIGHT, 2));
        nFrameTime = le(header + xk_FLC_AT_SPEED, 4);
    }
    file.xClose();
    bOpen = 1;
    return 0;
}

int16_t xcFlic::xPlayAt(int32_t x, int32_t y) {
    if (pCurrent) pCurrent->xStop();
    // The position is kept as asked, before centring, so a loop or resume works it out afresh.
    nAskX = x;
    nAskY = y;
    if (const int16_t code = xOpen()) return code;
    const int32_t screenW = gScreen ? gScreen->xGetWidth() : 0, screenH = gScreen ? gScreen->xGetHeight() : 0;
    if (x < 0) x = screenW / 2 - nWidth / 2;
    if (y < 0) y = screenH / 2 - nHeight / 2;
    xToScreen(&x, &y);
    // A file that is found but does not decode still returns 0; bPlaying stays clear.
    if (!decoder.xOpen(sFullName.c_str(), x, y)) return 0;
    setCurrent(this);
    if (!decoder.xStart()) {
        decoder.xClose();
        setCurrent(nullptr);
        return 0;
    }
    nX = x;
    nY = y;
    bPlaying = 1;
    bPaused = 0;
    nLastFrameTime = platform::msClock();
    return 0;
}

void xcFlic::xTick(uint32_t now) {
    if (!bPlaying || !platform::msReached(now, nLastFrameTime + nFrameTime)) return;
    // Counting from now rather than from the due time means a late poll shows one frame and does
    // not catch up.
    nLastFrameTime = now;
    if (decoder.xAdvance()) return;
    xStop();
    if (bLoop) (void)xPlayAt(nAskX, nAskY);
}

void xcFlic::xTick() {
    xTick(platform::msClock());
}

void xcFlic::xStop() {
    // Makes repeated stops harmless, including the one from the destructor.
    if (!bPlaying) return;
    if (!bPaused) decoder.xStopRunning();
    decoder.xClose();
    if (pCurrent == this) setCurrent(nullptr);
    bPlaying = bPaused = 0;
    xClose();
    gPalette.xRestore();
}
