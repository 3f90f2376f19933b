// The resource container reader and the control-list loader on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "engine/control_factory.h"
#include "engine/debug_log.h"
#include "engine/dialog.h"
#include "engine/res_file.h"
#include "engine/window_template.h"
#include "fuzz/input_file.h"
#include "platform/file_system.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = [] {
        xDebugSettings quiet = xGetDebugSettings();
        quiet.pfnPrint = [](const char*) {}; // damaged lists are reported; here they are the point
        xSetDebugSettings(quiet);
        xInstallControls(); // the real control classes, so their records are read too
        return "/tmp/dv3-res-fuzz-" + std::to_string(getpid()) + ".res";
    }();
    if (!writeInputFile(path, data, size)) return 0;
    gResFile.xSetFileName(path.c_str());
    if (gResFile.xOpen() == 0) {
        uint8_t buffer[64];
        for (uint32_t type = 1; type <= 7; ++type) {
            xcChunkHeader h;
            if (!gResFile.xFindChunk(type, 0, &h)) continue;
            for (uint32_t index : {0u, 1u, 2u, h.dwCount - 1, h.dwCount, 0x04000000u})
                for (uint32_t want : {32u, 40u, 52u, 60u}) gResFile.xReadRecord(type, 0, index, buffer, want);
        }
        // Control lists: walked, each record read by its control class.
        xcMainDialog window;
        for (int32_t list = 0; list <= 4; ++list) {
            if (window.xLoad(list, nullptr, nullptr, nullptr, nullptr, nullptr) == 0 && window.bLoaded)
                window.xClose();
        }
        xcControlListRef ref;
        gResFile.xFindControlList(1, &ref);
        gResFile.xClose();
    }
    std::remove(path.c_str());
    return 0;
}
