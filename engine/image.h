// A decoded 8-bit picture: palette indices, top row first, `nWidth` bytes per row.
#pragma once
#include <cstdint>
#include <vector>

// Larger pictures are refused as not valid: no bitmap of the game comes near, and a file's header
// must not be able to ask for gigabytes.
constexpr int32_t kMaxImageSide = 8192;
constexpr int64_t kMaxImagePixels = int64_t{1} << 25;
// No valid picture file of the largest size is longer: PCX at its worst (two bytes a pixel, lines
// padded to even) with its header and palette; a BMP of that size is smaller.
constexpr uint64_t kMaxImageFileBytes = 2 * (kMaxImagePixels + kMaxImageSide) + 1024;

struct xcImage {
    int32_t nWidth = 0;
    int32_t nHeight = 0;
    std::vector<uint8_t> pixels;
};

inline bool xImageSizeAllowed(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           width * height <= kMaxImagePixels;
}

// Sizes the picture's pixels (all 0): 0, or xk_ERROR_NOMEMORY.
int16_t xAllocImage(xcImage& image, int32_t width, int32_t height);

// Little-endian fields of the picture files.
inline uint32_t xLe16(const uint8_t* p) {
    return p[0] | (uint32_t{p[1]} << 8);
}
inline uint32_t xLe32(const uint8_t* p) {
    return xLe16(p) | (xLe16(p + 2) << 16);
}

// The whole file of a file kind into `bytes`: 0, xk_ERROR_FILEOPEN when it cannot be opened or
// read, xk_ERROR_BADIMAGE (nothing read) when it is longer than any valid picture file.
int16_t xReadImageFile(const char* fileName, int32_t kind, std::vector<uint8_t>& bytes);
