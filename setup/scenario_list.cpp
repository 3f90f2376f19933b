/*
 * Finds worlds and scenario folders by searching the disk and reads fixed-size records from their
 * files. listScenarios takes an index into the rows listWorlds returned: the index decides which
 * root is searched, and the row's match text which folders belong to it. Each folder then goes
 * through readScenarioSummary, which also serves callers that want a single scenario's details.
 * Nothing is cached, so each call reads the disk again.
 */
#include "setup/scenario_list.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "engine/file.h"
#include "engine/file_search.h"
#include "engine/text_table.h"
#include "world/scenario_header_records.h"

namespace {

constexpr const char* kWorldFolder = "WORLD\\";

// A field may be full to its last byte with no terminator, so the length is bounded by N.
template <std::size_t N>
std::string fieldText(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

bool sameName(const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

std::string rootOf(bool random) {
    return random ? "RANDSCEN\\" : "SCENARIO\\";
}

// Reads exactly sizeof(T) from the start of a file; false when it does not open or is short.
template <typename T>
bool readRecord(const std::string& name, T& out) {
    xcFile f;
    return f.xOpen(name.c_str(), xcFile::kRead, 0) && f.xRead(&out, sizeof out) == sizeof out;
}

bool readWord(const std::string& name, uint16_t& out) {
    return readRecord(name, out);
}

// The world a scenario folder belongs to: its "WORLD.DAT", else the default world.
std::string worldOf(const std::string& dir) {
    char name[9] = {};
    xcFile f;
    // Unlike readRecord this accepts a short file: five bytes give a five-letter name, ended by
    // the zeroes already in the buffer. An empty file counts as a missing one.
    if (!f.xOpen((dir + "WORLD.DAT").c_str(), xcFile::kRead, 0) || f.xRead(name, 9) == 0)
        return gTextTable.xGetString(1, 0);
    return fieldText(name);
}

} // namespace

std::vector<WorldRow> listWorlds() {
    std::vector<WorldRow> rows;
    const std::string def = gTextTable.xGetString(1, 0);
    // These two pushes must stay first and in this order to agree with kDefaultWorldRow and
    // kRandomWorldRow.
    rows.push_back({def, def, def});
    rows.push_back({gTextTable.xGetString(3, 0), gTextTable.xGetString(2, 0), gTextTable.xGetString(3, 0)});
    std::vector<std::pair<std::string, std::string>> files; // found path, for a stable order
    for (const char* n = xTreeFindFirst(kWorldFolder, "*.DAT"); n; n = xTreeFindNext())
        files.emplace_back(std::string(xGetTreeSearchDir()) + n, n);
    xTreeFindClose();
    std::sort(files.begin(), files.end());
    for (const auto& [path, file] : files) {
        WorldFileRec w{};
        // A file shorter than the 44 bytes of the record is left out.
        if (!readRecord(path, w)) continue;
        const std::string display = fieldText(w.szDisplay);
        rows.push_back({display, display, fieldText(w.szName)});
    }
    return rows;
}

int preselectedWorld(const std::vector<WorldRow>& rows) {
    const std::string wanted = gTextTable.xGetString(1, 1);
    int found = -1;
    // The loop runs on after a match, so the last one wins. An empty wanted name selects nothing,
    // even if some row's name is empty too.
    for (size_t r = 0; r < rows.size(); ++r)
        if (!wanted.empty() && sameName(rows[r].name, wanted)) found = static_cast<int>(r);
    return found;
}

std::vector<ScenarioRow> listScenarios(int worldRow, const std::vector<WorldRow>& rows, int16_t players) {
    std::vector<ScenarioRow> out;
    if (worldRow < 0 || worldRow >= static_cast<int>(rows.size())) return out;
    const bool random = worldRow == kRandomWorldRow;
    const std::string root = rootOf(random);
    std::vector<std::string> dirs;
    for (const char* n = xTreeFindFirst(root.c_str(), "SCEN*.DAT"); n; n = xTreeFindNext()) {
        const std::string dir = xGetTreeSearchDir();
        // Several files of one folder can match the pattern, so a repeat of the folder just added
        // is dropped at once.
        if (dirs.empty() || dirs.back() != dir) dirs.push_back(dir);
    }
    xTreeFindClose();
    std::sort(dirs.begin(), dirs.end(), [](const std::string& a, const std::string& b) {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    });
    // unique removes only neighbours, so it depends on the sort above ignoring case as sameName
    // does. It catches the same folder found again later or spelled in another case.
    dirs.erase(std::unique(dirs.begin(), dirs.end(), sameName), dirs.end());
    for (const std::string& dir : dirs) {
        ScenarioFileRec rec{};
        if (!readRecord(dir + "SCENARIO.DAT", rec)) continue;
        const std::string stored = fieldText(rec.szFolder);
        // The summary and the loader read the folder by its stored name, directly under the root.
        if (stored.empty() || !sameName(dir, root + stored + "\\")) continue;
        // Zeroed for each folder, because readScenarioSummary can return true with later fields
        // untouched.
        ScenarioSummaryRec summary{};
        if (!readScenarioSummary(stored.c_str(), random, summary)) continue;
        // A scenario without a readable SIDES.DAT has 0 sides and so drops out as soon as there is
        // one player.
        if (players > summary.nSides) continue;
        if (!random && !sameName(worldOf(dir), rows[static_cast<size_t>(worldRow)].match)) continue;
        out.push_back({stored, fieldText(rec.szTitle)});
    }
    return out;
}

// Reads the files in a fixed order and stops with true at the first of SIDES.DAT, CITY.DAT or
// MAP.DAT that cannot be read. Callers should pass a zeroed record, or old numbers show through.
bool readScenarioSummary(const char* folder, bool random, ScenarioSummaryRec& s) {
    if (!folder || !folder[0] || !xIsPlainName(folder)) return false;
    const std::string dir = rootOf(random) + folder + "\\";
    ScenarioFileRec rec{};
    if (!readRecord(dir + "SCENARIO.DAT", rec)) return false;
    std::memset(s.szTitle, 0, sizeof s.szTitle);
    // One byte less than the field is copied over the zeroes, so the text stays terminated even
    // when the file's field is full.
    std::memcpy(s.szTitle, rec.szTitle, sizeof s.szTitle - 1);
    std::memset(s.szDescription, 0, sizeof s.szDescription);
    std::memcpy(s.szDescription, rec.szDescription, sizeof s.szDescription - 1);
    s.nSides = 0;
    // Eight records of 452 bytes, 3616 in all; a shorter file counts as missing. A side is in play
    // when the first byte of its record is not zero.
    uint8_t sides[8][452];
    if (!readRecord(dir + "SIDES.DAT", sides)) return true;
    for (const auto& side : sides)
        if (side[0]) ++s.nSides;
    if (!readWord(dir + "CITY.DAT", s.nCities)) return true;
    // Only the first two words of the map file are needed, the width and then the height.
    uint16_t size[2];
    if (!readRecord(dir + "MAP.DAT", size)) return true;
    s.nWidth = size[0];
    s.nHeight = size[1];
    if (!readWord(dir + "RUIN.DAT", s.nRuins)) s.nRuins = 0;
    return true;
}
