// The FLC decoder on arbitrary files: it must refuse, or decode frame by frame to the end, never
// loop for ever, read past a chunk or write past its frame. The screen is headless.
#include <cstddef>
#include <cstdint>

#include "engine/flc_decoder.h"
#include "engine/palette.h"
#include "engine/screen.h"
#include "fuzz/input_file.h"
#include "fuzz/scratch_folder.h"
#include "platform/file_system.h"

namespace {

void setUp() {
    scratchFolder();
    gScreen = new xcScreen(320, 200);
    gPalette.xCreate(gScreen);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (setUp(), true);
    (void)ready;
    if (!writeInputFile("FUZZ.FLC", data, size)) return 0;
    xcFlicDecoder d;
    if (!d.xOpen("FUZZ.FLC", 0, 0)) return 0;
    d.xStart();
    // Every frame moves the reader on by at least its header, so this ends with the file.
    for (int n = 0; n < 70000 && d.bRunning && d.xAdvance(); ++n) {
    }
    d.xClose();
    return 0;
}
