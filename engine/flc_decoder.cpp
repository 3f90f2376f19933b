/*
 * Plays an animation file from disk, holding one frame in memory and changing it in place. xOpen
 * checks the header, decodes the first frame and leaves the file at the second; xStart then sets
 * the decoder running and each xAdvance decodes the frame at nPos. Because later frames are
 * changes to the buffer, frames must be decoded in file order. A failed open closes the decoder
 * but keeps nError for the caller.
 */
#include "engine/flc_decoder.h"

#include <cstring>

#include "engine/flc_chunks.h"
#include "engine/flc_format.h"
#include "engine/screen.h"

namespace {

uint16_t u16At(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t u32At(const uint8_t* p) {
    return u16At(p) | (static_cast<uint32_t>(u16At(p + 2)) << 16);
}

} // namespace

bool xcFlicDecoder::fail(uint32_t error) {
    nError = error;
    xClose();
    return false;
}

// Offsets come from the file, so they are checked first: nPos then never passes nFileSize, which
// the subtractions in decodeFrame depend on.
bool xcFlicDecoder::seekTo(uint32_t offset) {
    if (offset < xk_FLC_HEADER_SIZE || offset > nFileSize) return false;
    nPos = offset;
    return file.xSeek(static_cast<int32_t>(offset), 0) == offset;
}

bool xcFlicDecoder::xOpen(const char* path, int32_t x, int32_t y) {
    xClose();
    bOpen = bRunning = bTakeColours = 0;
    nError = xk_FLC_OK;
    nX = x;
    nY = y;
    bShowFrames = 1;
    nDecoded = 0;
    if (!file.xOpen(path, xcFile::kRead, 0)) return fail(xk_FLC_NOT_OPENED);
    nFileSize = file.xGetSize();
    uint8_t header[xk_FLC_HEADER_SIZE];
    if (file.xRead(header, sizeof header) != sizeof header) return fail(xk_FLC_NO_HEADER);
    if (u16At(header + 4) != xk_FLC_TYPE) return fail(xk_FLC_NOT_FLC);
    const int32_t frames = u16At(header + xk_FLC_AT_FRAMES);
    nWidth = u16At(header + xk_FLC_AT_WIDTH);
    nHeight = u16At(header + xk_FLC_AT_HEIGHT);
    if (frames == 0) return fail(xk_FLC_NO_FRAMES);
    if (nWidth <= 0 || nHeight <= 0 || int64_t{nWidth} * nHeight > xk_FLC_MAX_PIXELS)
        return fail(xk_FLC_NO_MEMORY);
    frame.assign(static_cast<size_t>(nWidth) * nHeight, 0);
    for (int i = 0; i < 256; ++i) byColourMap[i] = static_cast<uint8_t>(i);

    nFrame1 = u32At(header + xk_FLC_AT_FRAME1);
    nFrame2 = u32At(header + xk_FLC_AT_FRAME2);
    // With no second offset in the header, the first frame's own size gives it: a first frame at
    // 128 of 1000 bytes puts the second at 1128.
    if (nFrame2 == 0) {
        uint8_t first[xk_FLC_FRAME_HEADER_SIZE];
        if (!seekTo(nFrame1) || file.xRead(first, sizeof first) != sizeof first)
            return fail(xk_FLC_BAD_FRAME);
        nFrame2 = nFrame1 + u32At(first);
    }
    if (!seekTo(nFrame1)) return fail(xk_FLC_BAD_FRAME);
    // The flag is up for this one frame, so colour chunks met later, or when xStart decodes the
    // first frame again, leave the map alone.
    bTakeColours = 1;
    const bool ok = decodeFrame();
    bTakeColours = 0;
    // decodeFrame sets nError itself but seekTo does not, hence the fallback code.
    if (!ok || !seekTo(nFrame2)) return fail(nError ? nError : xk_FLC_BAD_FRAME);
    bOpen = 1;
    nFrame = 0;
    nLastFrame = frames - 1;
    return true;
}

bool xcFlicDecoder::xStart() {
    if (!bOpen) return false;
    // Short of the last frame the file already stands at the next one, so running simply goes on.
    if (nFrame < nLastFrame) {
        bRunning = 1;
        return true;
    }
    // At the end, the first frame is decoded over the last, and the file is then moved to the
    // second. A one-frame file takes this path on its first start too, as nFrame and nLastFrame
    // are both 0.
    if (!seekTo(nFrame1) || !decodeFrame() || !seekTo(nFrame2)) {
        bRunning = 0;
        return false;
    }
    nFrame = 0;
    bRunning = 1;
    return true;
}

bool xcFlicDecoder::xAdvance() {
    if (!bRunning) return true;
    // A file of one frame is at its end already: the ring frame is not decoded.
    if (nFrame >= nLastFrame || !decodeFrame()) {
        bRunning = 0;
        return false;
    }
    // With three frames nLastFrame is 2, so the second call returns false although it has just
    // decoded the last frame.
    if (++nFrame >= nLastFrame) {
        bRunning = 0;
        return false;
    }
    return true;
}

void xcFlicDecoder::xClose() {
    if (file.xIsOpen()) file.xClose();
    frame.clear();
    frame.shrink_to_fit();
    bOpen = bRunning = 0;
}

bool xcFlicDecoder::decodeFrame() {
    uint8_t head[xk_FLC_FRAME_HEADER_SIZE];
    if (nFileSize - nPos < sizeof head || file.xRead(head, sizeof head) != sizeof head) {
        nError = xk_FLC_BAD_FRAME;
        return false;
    }
    const uint32_t size = u32At(head);
    // The frame lies inside the file.
    if (u16At(head + 4) != xk_FLC_FRAME_TYPE || size < sizeof head || size > nFileSize - nPos) {
        nError = xk_FLC_BAD_FRAME;
        return false;
    }
    // The size includes the 16-byte header, so this is where the file stands once the body has
    // been read.
    nPos += size;
    // A frame without a body means no change: it succeeds but is neither counted nor shown again.
    if (size == sizeof head) return true;
    std::vector<uint8_t> data(size - sizeof head);
    if (file.xRead(data.data(), static_cast<uint32_t>(data.size())) != data.size() ||
        !decodeChunks(data.data(), static_cast<uint32_t>(data.size()), u16At(head + 6))) {
        nError = xk_FLC_BAD_FRAME;
        return false;
    }
    ++nDecoded;
    if (bShowFrames) show();
    return true;
}

bool xcFlicDecoder::decodeChunks(const uint8_t* data, uint32_t size, uint16_t chunks) {
    xcFlicTarget target{frame.data(), nWidth, nHeight, byColourMap, bTakeColours != 0};
    uint32_t at = 0;
    // Fewer than six bytes left cannot hold another chunk header; they end the loop without an
    // error, even if the count promises more.
    for (uint16_t i = 0; i < chunks && size - at >= xk_FLC_CHUNK_HEADER_SIZE; ++i) {
        const uint32_t chunkSize = u32At(data + at);
        // Each chunk moves the reader on and stays inside the frame.
        if (chunkSize < xk_FLC_CHUNK_HEADER_SIZE || chunkSize > size - at) return false;
        if (!xDecodeFlicChunk(u16At(data + at + 4), data + at + xk_FLC_CHUNK_HEADER_SIZE,
                              chunkSize - xk_FLC_CHUNK_HEADER_SIZE, target))
            return false;
        at += chunkSize;
    }
    return true;
}

void xcFlicDecoder::show() const {
    xcScreenAccess access(nX, nY, nWidth, nHeight);
    // Without screen access the frame is not shown, but the buffer stays up to date for the next
    // change.
    if (!access) return;
    for (int32_t r = 0; r < nHeight; ++r)
        std::memcpy(access.xRow(r), frame.data() + static_cast<size_t>(r) * nWidth,
                    static_cast<size_t>(nWidth));
}
