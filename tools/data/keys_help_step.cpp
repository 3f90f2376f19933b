// Copies the map screen's key bindings and help from data/keys/ into the game folder: KEYS.D3 (five
// header lines and one line per key command) and HELP.TXT, both with CR LF line ends.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tools/data/game_output.h"

namespace dv3data {

namespace {

constexpr size_t kKeyFileLines = 5 + 72;
constexpr size_t kMaxLine = 255; // the game reads longer lines cut

bool readSourceLines(const std::filesystem::path& path, std::vector<std::string>& lines) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << path.string() << ": cannot be read\n";
        return false;
    }
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > kMaxLine) {
            std::cerr << path.string() << ":" << n << ": longer than " << kMaxLine << " characters\n";
            return false;
        }
        lines.push_back(line);
    }
    return true;
}

} // namespace

bool buildKeysAndHelp(const DataContext& ctx) {
    const std::filesystem::path keys = ctx.source / "keys" / "KEYS.D3";
    std::vector<std::string> keyLines, helpLines;
    if (!readSourceLines(keys, keyLines) || !readSourceLines(ctx.source / "keys" / "HELP.TXT", helpLines))
        return false;
    if (keyLines.size() != kKeyFileLines) {
        std::cerr << keys.string() << ": " << keyLines.size() << " lines, a header of 5 and one per command ("
                  << kKeyFileLines << ") expected\n";
        return false;
    }
    return writeCrLfText(kindFolder(ctx, 0) / "KEYS.D3", keyLines) &&
           writeCrLfText(kindFolder(ctx, 0) / "HELP.TXT", helpLines);
}

} // namespace dv3data
