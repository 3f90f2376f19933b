// The input as a file, for readers that open theirs by name: written in place, without the flush
// to disk and the rename that keep a game's own files whole, which took longer than the run itself.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/file_system.h"

inline bool writeInputFile(std::string_view path, const uint8_t* data, std::size_t size) {
    platform::FileHandle file;
    return file.open(path, platform::OpenMode::Create) && file.write(data, size) == size;
}
