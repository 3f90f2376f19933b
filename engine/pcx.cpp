#include "engine/pcx.h"

#include <utility>

#include "engine/result_codes.h"

int16_t xDecodePcx(const uint8_t* data, size_t size, xcImage& out) {
    constexpr size_t kHeader = 128;
    if (size < kHeader || data[0] != 10 || data[3] != 8 || data[65] != 1) return xk_ERROR_BADIMAGE;
    const int32_t width = static_cast<int32_t>(xLe16(data + 8)) - static_cast<int32_t>(xLe16(data + 4)) + 1;
    const int32_t height = static_cast<int32_t>(xLe16(data + 10)) - static_cast<int32_t>(xLe16(data + 6)) + 1;
    const uint32_t line = data[65] * xLe16(data + 66); // planes x bytes per line
    if (!xImageSizeAllowed(width, height) || line < static_cast<uint32_t>(width)) return xk_ERROR_BADIMAGE;
    // Each byte of data gives at most 63 pixels: a file too short for its picture is refused before
    // any memory is taken for it.
    const uint64_t total = static_cast<uint64_t>(height) * line;
    if ((size - kHeader) * 63 < total) return xk_ERROR_BADIMAGE;
    xcImage image;
    if (int16_t rc = xAllocImage(image, width, height)) return rc;
    // The picture is one stream of height x line bytes; a run may go on into the next line, bytes
    // past the width of a line are padding, and the image ends the stream.
    uint64_t pos = 0;
    uint32_t col = 0;
    size_t in = kHeader;
    uint8_t* dst = image.pixels.data();
    while (pos < total) {
        if (in >= size) return xk_ERROR_BADIMAGE;
        uint8_t b = data[in++];
        uint32_t count = 1;
        if ((b & 0xC0) == 0xC0) {
            if (in >= size) return xk_ERROR_BADIMAGE;
            count = b & 0x3F;
            b = data[in++];
        }
        for (; count > 0 && pos < total; --count, ++pos) {
            if (col < static_cast<uint32_t>(width)) *dst++ = b;
            if (++col == line) col = 0;
        }
    }
    out = std::move(image);
    return xk_OK;
}

bool xLoadPcx(const char* fileName, int32_t kind, xcImage& out) {
    std::vector<uint8_t> bytes;
    return xReadImageFile(fileName, kind, bytes) == xk_OK &&
           xDecodePcx(bytes.data(), bytes.size(), out) == xk_OK;
}
