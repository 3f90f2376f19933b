#include "platform/net_wire.h"

#include <cstring>

namespace platform::netwire {

bool nameFieldValid(const char (&field)[kNameSize], bool mayBeEmpty) {
    size_t n = 0;
    while (n < kNameSize && field[n] != 0) {
        auto c = static_cast<unsigned char>(field[n]);
        if (c < 0x20 || c == 0x7F) return false;
        ++n;
    }
    return n < kNameSize && (mayBeEmpty || n > 0);
}

void setNameField(char (&field)[kNameSize], const char* text) {
    std::memset(field, 0, kNameSize);
    if (text) std::memcpy(field, text, strnlen(text, kNameSize - 1));
}

} // namespace platform::netwire
