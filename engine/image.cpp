/*
 * Allocates a picture's pixels and reads whole picture files into memory, reporting the outcome as
 * result codes.
 */
#include "engine/image.h"

#include <new>

#include "engine/file.h"
#include "engine/result_codes.h"

int16_t xAllocImage(xcImage& image, int32_t width, int32_t height) {
    try {
        // Both sides are widened before multiplying. They must already be checked as positive,
        // since a negative side would turn into a huge size.
        image.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    } catch (const std::bad_alloc&) {
        return xk_ERROR_NOMEMORY;
    }
    image.nWidth = width;
    image.nHeight = height;
    return xk_OK;
}

int16_t xReadImageFile(const char* fileName, int32_t kind, std::vector<uint8_t>& bytes) {
    xcFile file;
    if (!file.xOpen(fileName, xcFile::kRead, kind)) return xk_ERROR_FILEOPEN;
    uint32_t size = file.xGetSize();
    if (size > kMaxImageFileBytes) return xk_ERROR_BADIMAGE;
    bytes.resize(size);
    uint32_t got = 0;
    // A read may deliver less than asked, so reading goes on until the size is reached or a read
    // gives 0.
    while (got < size) {
        uint32_t n = file.xRead(bytes.data() + got, size - got);
        if (n == 0) break;
        got += n;
    }
    file.xClose();
    bytes.resize(got);
    return got == size ? xk_OK : xk_ERROR_FILEOPEN;
}
