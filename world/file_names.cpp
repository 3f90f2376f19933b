/*
 * Cleans a name byte by byte in place, so its length changes only when an empty name takes the
 * default.
 */
#include "world/file_names.h"

#include <cstring>

void sanitiseFileName(char* name, std::size_t size) {
    if (!name || size < 2) return;
    // Terminating first keeps the scan inside the buffer.
    name[size - 1] = '\0';
    for (char* p = name; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 32 || c == 127 || std::strchr(".><*?,|\\/%;:\"", c)) *p = '_';
    }
    if (!*name) {
        std::strncpy(name, kDefaultFileName, size - 1);
        name[size - 1] = '\0';
    }
}
