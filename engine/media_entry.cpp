/*
 * Fills a file-played item from its catalogue fields and finds its file by name, extension and
 * file kind.
 */
#include "engine/media_entry.h"

#include <cstring>

xcMediaEntry::xcMediaEntry(uint16_t kind, int32_t id, const char* name, uint32_t location, bool loop) {
    nId = id;
    nKind = kind;
    nLocation = location;
    bLoop = loop ? 1 : 0;
    // The last byte is left as the zero it started as, so a long name is cut at 255 characters.
    if (name) std::strncpy(szName, name, sizeof szName - 1);
}

void xcMediaEntry::xClose() {
    if (bPlaying) xStop();
    bOpen = 0;
}

bool xcMediaEntry::xOpenFile(xcFile& file, const char* extension) {
    const std::string fileName = std::string(szName) + extension;
    if (!file.xOpen(fileName.c_str(), xcFile::kRead, static_cast<int32_t>(nLocation))) return false;
    sFullName = file.xGetName();
    return true;
}
