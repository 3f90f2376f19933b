/*
 * Plays one video at a time, taking the sound device away from the game for as long as it runs.
 * xPlayAt closes the device, opens the stream, shows the first picture and registers with the
 * media list; xStop releases all this and opens the device again. In between, each poll of Device
 * picks the picture due from the time elapsed since the start.
 */
#include "engine/avi_player.h"

#include "engine/file.h"
#include "engine/media_list.h"
#include "engine/palette.h"
#include "engine/screen.h"
#include "engine/sound_channels.h"
#include "engine/video_window.h"
#include "platform/clock.h"
#include "platform/video_stream.h"

namespace {

// The first offset counts from the start of the file, the last two from the start of the header,
// so the width lies at byte 64 and the height at byte 68.
constexpr uint32_t kMainHeaderAt = 32, kMainHeaderSize = 56, kWidthAt = 32, kHeightAt = 36;

xcAvi* pCurrent = nullptr;

void closeSound() {
    gSoundChannels.xClose();
}

void reopenSound() {
    gSoundChannels.xOpenAndStart();
}

uint32_t u32At(const uint8_t* p) {
    // Lowest byte first: 40 01 00 00 in hex gives 320. The top byte is made unsigned before the
    // shift, as 0x80 or more would not fit a signed int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

} // namespace

xcAvi* xCurrentAvi() {
    return pCurrent;
}

xcAvi::xcAvi(int32_t id, const char* name, uint32_t location, bool loop)
    : xcMediaEntry(xk_MEDIA_AVI, id, name, location, loop) {}

xcAvi::~xcAvi() {
    xStop();
}

int16_t xcAvi::xOpen() {
    xcFile file;
    if (!xOpenFile(file, ".AVI")) return xk_MEDIA_NOT_FOUND;
    uint8_t header[kMainHeaderSize];
    // A short or unreadable header is no failure: the size keeps its earlier value and the open
    // succeeds.
    if (file.xSeek(kMainHeaderAt, 0) == kMainHeaderAt && file.xRead(header, sizeof header) == sizeof header) {
        const uint32_t w = u32At(header + kWidthAt), h = u32At(header + kHeightAt);
        // A size no picture can have is not taken.
        if (w > 0 && h > 0 && w <= platform::kVideoMaxWidth && h <= platform::kVideoMaxHeight) {
            nWidth = static_cast<int32_t>(w);
            nHeight = static_cast<int32_t>(h);
        }
    }
    file.xClose();
    bOpen = 1;
    return 0;
}

int16_t xcAvi::xPlayAt(int32_t x, int32_t y) {
    if (pCurrent && pCurrent != this) pCurrent->xStop();
    if (bPlaying) xStop();
    // Closed after both stops above, because xStop opens the sound device again.
    closeSound();
    sError.clear();
    if (const int16_t code = xOpen()) {
        sError = "no such file";
        reopenSound();
        return code;
    }
    const int32_t sw = gScreen ? gScreen->xGetWidth() : 0, sh = gScreen ? gScreen->xGetHeight() : 0;
    // Centring uses the header's size: 320 wide on a 640 screen gives x 160.
    const int32_t askX = x >= 0 ? x : nLastX >= 0 ? nLastX : sw / 2 - nWidth / 2;
    const int32_t askY = y >= 0 ? y : nLastY >= 0 ? nLastY : sh / 2 - nHeight / 2;
    // Only the copies are converted. nLastX and nLastY keep the position as asked, so a resume
    // does not apply the dialog's offset twice.
    int32_t sx = askX, sy = askY;
    xToScreen(&sx, &sy);
    pStream = platform::VideoStream::open(sFullName, sError);
    if (!pStream) {
        bOpen = 0;
        reopenSound();
        return 0;
    }
    // The window takes the size the decoder gives: the header's may be wrong.
    nWidth = pStream->width();
    nHeight = pStream->height();
    gMciWindow.xCreateVideo(sx, sy, nWidth, nHeight);
    platform::openVideoSound();
    nStartTime = platform::msClock();
    pStream->decodeUntil(0);
    gMciWindow.xShow(pStream->picture());
    pCurrent = this;
    nLastX = askX;
    nLastY = askY;
    gMediaList.xChannelStarted(this, &device);
    return 0;
}

void xcAvi::xUpdate(uint32_t now) {
    if (!bPlaying || !pStream) return;
    // Measured from the start, not from the previous poll, so a late poll does not make the video
    // fall behind.
    if (pStream->decodeUntil(platform::msElapsed(now, nStartTime))) gMciWindow.xShow(pStream->picture());
}

bool xcAvi::xIsFinished() const {
    return bPlaying && (!pStream || pStream->ended());
}

bool xcAvi::Device::xIsStopped() {
    avi.xUpdate(platform::msClock());
    return !avi.bPlaying || avi.xIsFinished();
}

void xcAvi::xStop() {
    // Makes repeated stops harmless, and keeps the destructor of an idle video from touching the
    // sound device.
    if (!bPlaying) return;
    pStream.reset();
    platform::closeVideoSound();
    if (pCurrent == this) pCurrent = nullptr;
    gMediaList.xChannelEnded(this);
    xClose();
    gMciWindow.xDestroy();
    gPalette.xRestore();
    reopenSound();
}
