// The PCX reader on arbitrary bytes: it must refuse or decode, never read or write out of bounds.
#include <cstddef>
#include <cstdint>

#include "engine/pcx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    xcImage image;
    if (xDecodePcx(data, size, image) == 0 &&
        image.pixels.size() != static_cast<size_t>(image.nWidth) * static_cast<size_t>(image.nHeight))
        __builtin_trap();
    return 0;
}
