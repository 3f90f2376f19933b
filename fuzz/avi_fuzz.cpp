// The AVI opener on arbitrary files: the header read and the media libraries' open and decoding
// must refuse or play to the end within bounds; the picture always has the size it claims.
#include <cstddef>
#include <cstdint>

#include "engine/avi_player.h"
#include "engine/palette.h"
#include "engine/screen.h"
#include "fuzz/input_file.h"
#include "fuzz/scratch_folder.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/file_system.h"

namespace {

void setUp() {
    scratchFolder();
    platform::setVirtualClock(true, 0);
    gScreen = new xcScreen(640, 480);
    gPalette.xCreate(gScreen);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (setUp(), true);
    (void)ready;
    if (!writeInputFile("FUZZ.AVI", data, size)) return 0;
    xcAvi avi(1, "FUZZ", 0, false);
    if (avi.xOpen() != 0) return 0;
    avi.xPlay();
    for (uint32_t ms = 0; avi.bPlaying && !avi.xIsFinished() && ms <= 5000; ms += 100) {
        avi.xUpdate(platform::msClock() + ms);
        const auto& o = platform::display().overlay();
        if (o.rgb.size() != static_cast<size_t>(o.w) * static_cast<size_t>(o.h)) __builtin_trap();
    }
    avi.xStop();
    return 0;
}
