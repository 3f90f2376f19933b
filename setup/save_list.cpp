/*
 * Lists the saves of one kind by searching its folder and reading each file's header, and deletes
 * a save from the row that was listed. A row does not record its kind, so deleteSave must get the
 * kind its listing was made with.
 */
#include "setup/save_list.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "engine/file.h"
#include "engine/file_search.h"
#include "world/save_game.h"
#include "world/save_header.h"

namespace {

struct KindFolder {
    const char* folder;
    const char* extension;
};
// Indexed by SaveListKind, so the order must follow that enum.
constexpr KindFolder kFolders[] = {{"SAVES\\", ".SAV"}, {"NETSAVES\\", ".SAV"}, {"EMAIL\\", ".EML"}};

const KindFolder& folderOf(uint16_t kind) {
    return kFolders[kind <= SAVES_EMAIL ? kind : 0];
}

} // namespace

SaveListing listSaves(uint16_t kind, const char* current) {
    const KindFolder& k = folderOf(kind);
    std::vector<std::string> files;
    for (const char* n = xFindFirst((std::string(k.folder) + "*" + k.extension).c_str()); n; n = xFindNext())
        files.emplace_back(n);
    xFindClose();
    std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    });
    SaveListing out;
    for (const std::string& name : files) {
        // Each extension in kFolders is four characters long, so a name of four or fewer has
        // nothing left in front of it.
        if (name.size() <= 4) continue;
        xcFile f;
        SaveHeaderRec header{};
        if (!f.xOpen((k.folder + name).c_str(), xcFile::kRead, 0) ||
            f.xRead(&header, sizeof header) != sizeof header)
            continue;
        SaveRow row;
        row.file = name.substr(0, name.size() - 4);
        // The bounded length copes with a name that fills its field without a terminator.
        const std::string game(header.szGame, strnlen(header.szGame, sizeof header.szGame));
        row.shown = strcasecmp(game.c_str(), row.file.c_str()) == 0 ? game : row.file;
        // The first row is taken as a fallback and a later match replaces it. The size before the
        // push is the index this row will get.
        if (out.selected < 0 || (current && current[0] && strcasecmp(row.shown.c_str(), current) == 0))
            out.selected = static_cast<int>(out.rows.size());
        out.rows.push_back(std::move(row));
    }
    return out;
}

bool deleteSave(uint16_t kind, const SaveRow& row) {
    if (!xIsPlainName(row.file.c_str())) return false;
    const KindFolder& k = folderOf(kind);
    bool gone = xDeleteFile((k.folder + row.file + k.extension).c_str());
    // The delete stands left of the || so that it runs even when the ".EML" is already gone;
    // either file going counts as success.
    if (kind == SAVES_EMAIL) gone = xDeleteFile((k.folder + row.file + ".TXT").c_str()) || gone;
    return gone;
}

uint16_t saveLoadKind(uint16_t kind) {
    return kind == SAVES_NETWORK ? LOAD_KIND_NETWORK
           : kind == SAVES_EMAIL ? LOAD_KIND_EMAIL
                                 : LOAD_KIND_SINGLE;
}
