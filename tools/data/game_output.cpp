/*
 * Maps the game's file kinds to folders under the output folder, and reads and writes whole files
 * there. Writers make missing parent folders themselves, so callers need no set-up; the last two
 * helpers lay out binary data.
 */
#include "tools/data/game_output.h"

#include <cstdio>
#include <cstring>
#include <fstream>

#include "world/file_folders.h"

namespace dv3data {

std::filesystem::path kindFolder(const DataContext& ctx, int32_t kind) {
    std::string prefix = resolveFileFolder(kind, "");
    for (char& c : prefix)
        if (c == '\\') c = '/';
    while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
    return prefix.empty() ? ctx.out : ctx.out / prefix;
}

std::filesystem::path kindFile(const DataContext& ctx, int32_t kind, const std::string& base,
                               const char* ext) {
    return kindFolder(ctx, kind) / (base + "." + ext);
}

std::filesystem::path scenarioFolder(const DataContext& ctx, const std::string& name) {
    return ctx.out / "SCENARIO" / name;
}

bool writeGameFile(const std::filesystem::path& path, const void* data, size_t size) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!ec && out) out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (ec || !out) {
        std::fprintf(stderr, "dv3-data: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

// The last line gets its line end too; no lines give an empty file.
bool writeCrLfText(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return writeGameFile(path, text.data(), text.size());
}

bool readGameFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened leaves bytes as they were.
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Low byte first: 0x1234 is stored as 0x34, 0x12.
void appendU16(std::vector<uint8_t>& bytes, uint16_t value) {
    bytes.push_back(static_cast<uint8_t>(value));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

bool setField(char* field, size_t size, const std::string& text) {
    std::memset(field, 0, size);
    // The terminator must fit, so 32 bytes hold 31 characters; longer text is refused, not cut,
    // and leaves the field zeroed.
    if (text.size() + 1 > size) return false;
    std::memcpy(field, text.c_str(), text.size() + 1);
    return true;
}

} // namespace dv3data
