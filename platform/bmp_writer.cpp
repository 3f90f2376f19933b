/*
 * Builds a complete 8-bit BMP in memory, storing each header field byte by byte at a fixed offset,
 * so neither the host's byte order nor struct padding affects the result.
 */
#include "platform/bmp_writer.h"

#include <cstring>

namespace platform {
namespace {
void put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
} // namespace

std::vector<uint8_t> encodeBmp8(const uint8_t* pixels, int pitch, int width, int height,
                                const Rgb* palette256) {
    if (width <= 0 || height <= 0 || !pixels) return {};
    const uint32_t row = bmpRowSize(width);
    // The zero fill supplies all that is not written below: reserved fields, the fourth byte of
    // each colour and the row padding. A width of 5 gives rows of 8 bytes, the last 3 zero.
    std::vector<uint8_t> file(kBmpHeaderSize + static_cast<size_t>(row) * height, 0);
    uint8_t* h = file.data();
    put16(h + 0, 0x4D42);
    put32(h + 2, static_cast<uint32_t>(file.size()));
    put32(h + 10, kBmpHeaderSize);
    put32(h + 14, 40);
    put32(h + 18, static_cast<uint32_t>(width));
    put32(h + 22, static_cast<uint32_t>(height));
    put16(h + 26, 1);
    put16(h + 28, 8);
    for (size_t i = 0; i < 256; ++i) {
        uint8_t* c = h + 54 + 4 * i;
        c[0] = palette256[i].b;
        c[1] = palette256[i].g;
        c[2] = palette256[i].r;
    }
    uint8_t* out = h + kBmpHeaderSize;
    // A positive height in the header means bottom-up rows, so the last source row goes first;
    // `out` moves by the padded row, the source by `pitch`.
    for (int y = height - 1; y >= 0; --y, out += row)
        std::memcpy(out, pixels + static_cast<ptrdiff_t>(y) * pitch, static_cast<size_t>(width));
    return file;
}

} // namespace platform
