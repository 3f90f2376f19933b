#include "engine/media_entry.h"

xcMediaEntry::xcMediaEntry(int32_t id, const char* name, int32_t location, bool loop)
    : nId(id), sName(name ? name : ""), nLocation(location), bLoop(loop ? 1 : 0) {}

bool xcMediaEntry::xOpenFile(xcFile& file, const char* extension) {
    const std::string fileName = sName + extension;
    if (!file.xOpen(fileName.c_str(), xcFile::kRead, nLocation)) return false;
    sFullName = file.xGetName();
    return true;
}

void xcMediaEntry::xClose() {
    if (bPlaying) xStop();
    bOpen = 0;
}
