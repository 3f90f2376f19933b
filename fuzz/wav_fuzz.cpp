// The WAV reader on arbitrary bytes: it must refuse or read, never beyond the file or its data chunk.
#include <cstddef>
#include <cstdint>

#include "engine/wav_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    xcWavReader reader;
    if (reader.xOpenMemory(data, size) != 0) return 0;
    if (reader.xFormat().extra.size() > size) __builtin_trap();
    if (reader.xStartData() != 0) return 0;
    if (reader.xDataSize() > size) __builtin_trap();
    uint8_t buffer[4096];
    uint64_t total = 0;
    for (uint32_t count = 1; reader.xDataLeft() > 0; count = count * 3 % 4096 + 1) {
        uint32_t got = 0;
        const int32_t result = reader.xReadData(buffer, count, got);
        if (got > count) __builtin_trap();
        total += got;
        if (result != 0 || got == 0) break;
    }
    if (total > reader.xDataSize()) __builtin_trap();
    return 0;
}
