// Where the compiler's outputs go in the game folder, and how they are written.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/data/data_step.h"

namespace dv3data {

// The folder of a file kind of the game (FileKind), below the game folder being built: the game's
// own folder table, with "/" for "\".
std::filesystem::path kindFolder(const DataContext& ctx, int32_t kind);
// A file of a kind: "<folder>/<base>.<ext>".
std::filesystem::path kindFile(const DataContext& ctx, int32_t kind, const std::string& base,
                               const char* ext);
// The folder of a scenario: "SCENARIO/<name>".
std::filesystem::path scenarioFolder(const DataContext& ctx, const std::string& name);

// Writes bytes to a file, making its folders; false after printing why.
bool writeGameFile(const std::filesystem::path& path, const void* data, size_t size);
inline bool writeGameFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    return writeGameFile(path, bytes.data(), bytes.size());
}
// One packed record as the whole file.
template <typename Rec>
bool writeRecordFile(const std::filesystem::path& path, const Rec& rec) {
    return writeGameFile(path, &rec, sizeof rec);
}
// Text lines, each ended with CR LF (the game reads its text files line by line).
bool writeCrLfText(const std::filesystem::path& path, const std::vector<std::string>& lines);

// Reads a whole file the compiler wrote earlier; false when it is missing.
bool readGameFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes);

// Appends the raw bytes of a packed record to a file image.
template <typename Rec>
void appendRecord(std::vector<uint8_t>& bytes, const Rec& rec) {
    const auto* p = reinterpret_cast<const uint8_t*>(&rec);
    bytes.insert(bytes.end(), p, p + sizeof rec);
}
void appendU16(std::vector<uint8_t>& bytes, uint16_t value);

// The text of a fixed NUL-terminated field (a field without NUL gives all its bytes).
template <size_t N>
std::string fieldText(const char (&field)[N]) {
    size_t n = 0;
    while (n < N && field[n]) ++n;
    return std::string(field, n);
}
// Copies a text into a fixed field; false when it does not fit with its NUL.
bool setField(char* field, size_t size, const std::string& text);
template <size_t N>
bool setField(char (&field)[N], const std::string& text) {
    return setField(field, N, text);
}

} // namespace dv3data
