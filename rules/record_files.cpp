/*
 * Turns a base name into a file name only after checking it, then reads the file's leading bytes.
 */
#include "rules/record_files.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/file.h"
#include "engine/text_format.h"

bool isPlainBaseName(const char* name) {
    if (!name) return false;
    const size_t n = std::strlen(name);
    return n >= 1 && n <= 8 && std::all_of(name, name + n, [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
           });
}

bool readRecordFile(const char* base, const char* extension, int32_t kind, void* out, uint32_t size) {
    if (!isPlainBaseName(base) || !out) return false;
    // Fits 8 base characters, the dot, an extension of up to 6 characters and the terminator.
    char name[16];
    xFormatText(name, sizeof name, "%s.%s", {base, extension});
    xcFile file;
    return file.xOpen(name, xcFile::kRead, kind) && file.xRead(out, size) == size;
}
