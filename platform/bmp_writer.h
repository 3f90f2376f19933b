// The 8-bit BMP layout the game writes (screenshots, saved bitmaps): a 14-byte file header,
// the 40-byte information header, 256 colours of blue, green, red, 0, then the rows from the
// bottom up, each padded with zeros to a multiple of 4 bytes.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/display.h"

namespace platform {

constexpr uint32_t kBmpHeaderSize = 1078;

inline uint32_t bmpRowSize(int width) {
    return (static_cast<uint32_t>(width) + 3u) & ~3u;
}

// The whole file image of a width x height frame (rows `pitch` bytes apart, top row first).
std::vector<uint8_t> encodeBmp8(const uint8_t* pixels, int pitch, int width, int height,
                                const Rgb* palette256);

} // namespace platform
