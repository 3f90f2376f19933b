// The Smacker opener on arbitrary files: the header bounds, FFmpeg's demuxer and decoder must
// refuse or decode to the end, never past the frame count the header gave; the frame always has
// the size the source claims.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/input_file.h"
#include "fuzz/scratch_folder.h"
#include "platform/file_system.h"
#include "platform/video_source.h"

namespace {

std::string setUp() {
    return scratchFolder() + "/FUZZ.SMK";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = setUp();
    if (!writeInputFile("FUZZ.SMK", data, size)) return 0;
    std::string error;
    auto source = platform::openSmkSource(path, 640, 480, error);
    if (!source) return 0;
    if (source->width() > 640 || source->height() > 480) __builtin_trap();
    int frames = 0;
    while (source->nextFrame())
        if (++frames > source->frameCount() || !source->pixels()) __builtin_trap();
    return 0;
}
