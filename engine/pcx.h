// Reading PCX pictures: 8 bits per pixel, one plane, run-length encoded. The file's palette is
// ignored: every pixel value is an index into the engine palette.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/image.h"

// 0, xk_ERROR_BADIMAGE (bad header, or the data ends before the picture) or xk_ERROR_NOMEMORY.
// Runs that cross the end of a line are cut there, and padding beyond the picture's width is
// skipped. `out` is left as it was unless the result is 0.
int16_t xDecodePcx(const uint8_t* data, size_t size, xcImage& out);

// Reads and decodes a PCX file of a file kind: true with the picture, false when it cannot be read
// or is not valid.
bool xLoadPcx(const char* fileName, int32_t kind, xcImage& out);
