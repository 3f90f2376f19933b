// The markup formatter on arbitrary texts (briefings and help texts come from scenario folders): it
// must count and lay out every page in bounded time, whatever the words, tags and sizes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/font.h"
#include "engine/markup.h"
#include "platform/font_raster.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > 16000) return 0;
    static const bool fonts = [] {
        gFontManager.xAdd(1, platform::kBuiltinFixedFace, 10);
        gFontManager.xAdd(2, platform::kBuiltinFixedFace, 1);
        return true;
    }();
    (void)fonts;
    // The first two bytes choose the box.
    const int32_t w = data[0] % 200, h = data[1] % 200;
    const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
    xcFormatter f;
    f.xInit(0, 0, w, h, text.c_str(), 0, 1, 50, 0, 0, 0);
    const uint16_t pages = f.xPaginate();
    if (pages == 0 || pages > text.size() + 1) __builtin_trap();
    f.xRenderPage(pages - 1);
    return 0;
}
