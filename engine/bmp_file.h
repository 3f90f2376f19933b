// Reading 8-bit Windows bitmaps: uncompressed, 8 bits per pixel, bottom-up or top-down rows, at the
// file header's pixel offset when it lies past the colour table. The file's colour table is ignored:
// every pixel value is an index into the engine palette.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/image.h"

// 0, xk_ERROR_BADIMAGE (not such a bitmap, or its header points outside the file) or
// xk_ERROR_NOMEMORY. `out` is left as it was unless the result is 0.
int16_t xDecodeBmp(const uint8_t* data, size_t size, xcImage& out);
