/*
 * Copies a pattern into a fixed buffer one character at a time, so a faulty text cannot make
 * printf read missing arguments. With 5, "%d of %d%%" becomes "5 of %d%", since numberDone lets
 * the number in once.
 */
#include "world/text_format.h"

#include <cstdio>
#include <cstring>

void formatWithNumber(char* out, std::size_t size, const char* pattern, long value) {
    if (!out || size == 0) return;
    std::size_t n = 0;
    bool numberDone = false;
    auto append = [&](const char* s, std::size_t len) {
        // Stopping at n + 1 < size keeps the last byte for the terminator.
        for (std::size_t i = 0; i < len && n + 1 < size; ++i) out[n++] = s[i];
    };
    for (const char* p = pattern ? pattern : ""; *p; ++p) {
        if (p[0] == '%' && p[1] == '%') {
            append("%", 1);
            ++p;
        } else if (p[0] == '%' && !numberDone && (p[1] == 'd' || p[1] == 'i' || p[1] == 'u')) {
            char digits[24];
            const int len = std::snprintf(digits, sizeof digits, "%ld", value);
            append(digits, static_cast<std::size_t>(len));
            numberDone = true;
            ++p;
        } else {
            append(p, 1);
        }
    }
    out[n] = '\0';
}
