// The checked formatter on arbitrary formats (texts of the text table): whatever the conversions,
// it reads only the values passed and writes only its buffer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/text_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string format(reinterpret_cast<const char*>(data), size);
    char out[64];
    const size_t n = xFormatText(out, sizeof out, format.c_str(), {42, "text", -7L, 'c'});
    if (n >= sizeof out || out[n] != 0) __builtin_trap();
    const std::vector<xcFormatArg::Kind> kinds = {xcFormatArg::Kind::Number, xcFormatArg::Kind::Text};
    xCheckFormat(format.c_str(), kinds, nullptr);
    return 0;
}
