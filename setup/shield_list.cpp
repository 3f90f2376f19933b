/*
 * Builds the three per-layer lists of shield choices from the files of a folder and finds the
 * entry a side already uses in each. File names are gathered first, then the head of each file is
 * read, checked and converted by parseShieldFile, and the finished lists go to
 * selectShieldEntries. A file that does not open, is too short or names an unknown layer is
 * skipped without stopping the rest.
 */
#include "setup/shield_list.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/file.h"
#include "engine/file_search.h"
#include "world/file_names.h"

namespace {

template <size_t N>
void storeName(char (&field)[N], const char* text, size_t longest) {
    // Zeroing the whole field and copying at most N - 1 bytes leaves the name terminated before it
    // is sanitised.
    std::memset(field, 0, N);
    std::memcpy(field, text, std::min({std::strlen(text), longest, N - 1}));
    sanitiseFileName(field, N);
}

bool isEmptyName(const char* name) {
    return !name[0] || strcasecmp(name, "EMPTY") == 0;
}

} // namespace

bool parseShieldFile(const void* bytes, size_t size, const char* fileName, int& layer, ShieldEntry& out) {
    ShieldFileRec rec;
    if (!bytes || !fileName || size < sizeof rec) return false;
    std::memcpy(&rec, bytes, sizeof rec);
    if (rec.nLayer >= kShieldLayers) return false;
    rec.szPicture[sizeof rec.szPicture - 1] = '\0';
    const std::string file = fileName;
    // Without a dot rfind gives npos, and substr then keeps the whole name.
    const std::string base = file.substr(0, file.rfind('.'));
    ShieldEntry e;
    storeName(e.szName, base.c_str(), sizeof e.szName - 1);
    const std::string picture = std::string(1, kShieldLayerLetter[rec.nLayer]) + rec.szPicture;
    // The limit of 8 includes the layer letter: layer 2 with "flame" gives "cflame".
    storeName(e.szPicture, picture.c_str(), 8);
    layer = rec.nLayer;
    out = e;
    return true;
}

void selectShieldEntries(ShieldLists& lists, const char (&current)[kShieldLayers][9]) {
    for (int l = 0; l < kShieldLayers; ++l) {
        char name[10] = {};
        // name has one byte more than the copied field, so it ends in a zero even if all nine
        // bytes are used.
        std::memcpy(name, current[l], sizeof current[l]);
        const auto& entries = lists.entries[l];
        lists.selected[l] = 0;
        lists.first[l] = 0;
        for (size_t i = 0; i < entries.size(); ++i) {
            const bool match =
                entries[i].szName[0] ? strcasecmp(entries[i].szName, name) == 0 : isEmptyName(name);
            if (!match) continue;
            // The loop runs on after a match, so the last of several equal names is selected.
            lists.selected[l] = static_cast<int16_t>(i);
            lists.first[l] = static_cast<int16_t>(i);
        }
        const int count = static_cast<int>(entries.size());
        // Pulls the first shown entry back so that three fit: with 10 entries and number 9
        // selected it becomes 7, and with fewer than three it is 0.
        lists.first[l] = static_cast<int16_t>(std::max(0, std::min<int>(lists.first[l], count - 3)));
    }
}

ShieldLists loadShieldLists(const char (&current)[kShieldLayers][9]) {
    ShieldLists lists;
    lists.entries[1].emplace_back();
    lists.entries[2].emplace_back();
    std::vector<std::string> files;
    for (const char* f = xFindFirst("SHIELD\\*.SHI"); f; f = xFindNext()) files.emplace_back(f);
    xFindClose();
    for (const std::string& file : files) {
        xcFile f;
        if (!f.xOpen(("SHIELD\\" + file).c_str(), xcFile::kRead, 0)) continue;
        uint8_t bytes[sizeof(ShieldFileRec)];
        const uint32_t got = f.xRead(bytes, sizeof bytes);
        f.xClose();
        int layer = 0;
        ShieldEntry e;
        if (!parseShieldFile(bytes, got, file.c_str(), layer, e)) continue;
        if (lists.entries[layer].size() < kShieldEntriesMax) lists.entries[layer].push_back(e);
    }
    selectShieldEntries(lists, current);
    return lists;
}
