#include "engine/bmp_file.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/result_codes.h"

int16_t xDecodeBmp(const uint8_t* data, size_t size, xcImage& out) {
    constexpr size_t kFileHeader = 14;
    if (size < kFileHeader + 40 || xLe16(data) != 0x4D42) return xk_ERROR_BADIMAGE;
    const uint8_t* info = data + kFileHeader;
    const uint32_t infoSize = xLe32(info);
    const int32_t width = static_cast<int32_t>(xLe32(info + 4));
    const int32_t rawHeight = static_cast<int32_t>(xLe32(info + 8));
    const uint32_t bits = xLe16(info + 14);
    const uint32_t compression = xLe32(info + 16);
    uint32_t colours = xLe32(info + 32);
    if (infoSize < 40 || infoSize > size || bits != 8 || compression != 0 || colours > 256)
        return xk_ERROR_BADIMAGE;
    if (rawHeight == INT32_MIN) return xk_ERROR_BADIMAGE;
    const bool topDown = rawHeight < 0;
    const int32_t height = topDown ? -rawHeight : rawHeight;
    if (!xImageSizeAllowed(width, height)) return xk_ERROR_BADIMAGE;
    if (colours == 0) colours = 256;
    // The pixels follow the information header and the colour table, however short that table is,
    // unless the file header places them further on (a gap before the pixels). An offset inside the
    // headers or the table is not trusted.
    uint64_t offset = kFileHeader + uint64_t{infoSize} + 4ull * colours;
    offset = std::max<uint64_t>(offset, xLe32(data + 10));
    const uint64_t row = (static_cast<uint64_t>(width) + 3) & ~uint64_t{3};
    // The last row may come without its padding.
    if (offset + row * static_cast<uint64_t>(height - 1) + static_cast<uint64_t>(width) > size)
        return xk_ERROR_BADIMAGE;
    xcImage image;
    if (int16_t rc = xAllocImage(image, width, height)) return rc;
    for (int32_t y = 0; y < height; ++y) {
        const int32_t fileRow = topDown ? y : height - 1 - y;
        std::memcpy(image.pixels.data() + static_cast<size_t>(y) * width, data + offset + row * fileRow,
                    static_cast<size_t>(width));
    }
    out = std::move(image);
    return xk_OK;
}
