// The face map of the game folder ("FONTS\FACES.TXT") on arbitrary bytes: every file it accepts is a
// plain name.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/file_system.h"
#include "platform/font_raster.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const auto& [face, file] : platform::parseFaceMap(text, nullptr))
        if (face.empty() || !platform::isPlainName(file)) __builtin_trap();
    return 0;
}
