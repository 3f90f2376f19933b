// Copies the map screen's key bindings and help from data/keys/ into the game folder: KEYS.D3 (five
// header lines and one line per key command) and HELP.TXT, whose line "@KEYS@" becomes the list of
// the bound keys and what they do, both with CR LF line ends.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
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

// "CTRL+a" as "Ctrl+A", the named keys as a player reads them, characters as they are.
std::string shownKey(const std::string& key) {
    static const std::pair<const char*, const char*> kShown[] = {
        {"SPACE", "Space"},         {"ESCAPE", "Esc"},  {"ENTER", "Enter"},   {"TAB", "Tab"},
        {"BACKSPACE", "Backspace"}, {"UP", "Up"},       {"DOWN", "Down"},     {"LEFT", "Left"},
        {"RIGHT", "Right"},         {"PAGEUP", "PgUp"}, {"PAGEDOWN", "PgDn"}, {"INSERT", "Ins"},
        {"DELETE", "Del"},          {"HOME", "Home"},   {"END", "End"}};
    if (key.rfind("CTRL+", 0) == 0 && key.size() == 6)
        return "Ctrl+" + std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(key[5]))));
    for (const auto& [name, shown] : kShown)
        if (key == name) return shown;
    return key;
}

// One help line per bound command: the key and the free text of its line.
void appendKeyList(const std::vector<std::string>& keyLines, std::vector<std::string>& out) {
    for (size_t i = 5; i < keyLines.size(); ++i) {
        std::istringstream words(keyLines[i]);
        std::string key;
        if (!(words >> key) || key == "NONE") continue;
        std::string text;
        std::getline(words >> std::ws, text);
        std::string shown = shownKey(key);
        shown.resize(std::max<size_t>(shown.size(), 11), ' ');
        std::string line = "  ";
        line += shown;
        line += text;
        out.push_back(line);
    }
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
    std::vector<std::string> help;
    for (const std::string& line : helpLines)
        if (line == "@KEYS@")
            appendKeyList(keyLines, help);
        else
            help.push_back(line);
    return writeCrLfText(kindFolder(ctx, 0) / "KEYS.D3", keyLines) &&
           writeCrLfText(kindFolder(ctx, 0) / "HELP.TXT", help);
}

} // namespace dv3data
