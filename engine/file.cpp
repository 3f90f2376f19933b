/*
 * Wraps a platform file handle with a stored path, mode and kind, and adds whole-file helpers. A
 * name becomes a full path in xSetName, which xOpen calls when needed; reads, writes and seeks
 * then work only while bOpen is set. Replacement files must end in xCommit to take effect, and
 * every failure is reported through the return value.
 */
#include "engine/file.h"

#include <string_view>

#include "engine/debug_log.h"
#include "engine/path_prefix.h"

xcFile::xcFile() = default;

xcFile::xcFile(const char* name, uint16_t mode, int32_t kind) : nMode(mode), nKind(kind) {
    xSetName(name);
}

xcFile::~xcFile() {
    // In a destructor this virtual call reaches xcFile's own xClose, so a derived class with state
    // to flush must do so in its own destructor.
    xClose();
}

void xcFile::xSetName(const char* name) {
    if (!name) {
        sName.clear();
        return;
    }
    if (nKind == 0) {
        sName = name;
        return;
    }
    // Names of the other kinds come from scenarios, saves and peers; they must stay in the kind's folder.
    if (!platform::staysInFolder(name)) {
        xDebugLog(1, "File name refused: %s\n", name);
        sName.clear();
        return;
    }
    sName = xGetPathPrefix(nKind, name) + name;
}

bool xcFile::xOpen(const char* name, uint16_t mode, int32_t kind) {
    if (bOpen || !name || !*name) return false;
    // Mode and kind are stored first because xSetName reads nKind. They stay changed even if the
    // open fails.
    nMode = mode;
    nKind = kind;
    // A name equal to the stored path is kept as it is. This lets xReopen pass the full path
    // without the prefix being added twice.
    if (sName != name) xSetName(name);
    if (sName.empty() || mode > kReplace) return false;
    const bool opened = mode == kReplace ? handle.openReplacing(sName)
                                         : handle.open(sName, static_cast<platform::OpenMode>(mode));
    if (!opened) return false;
    bOpen = true;
    return true;
}

bool xcFile::xReopen() {
    if (bOpen || sName.empty()) return false;
    // A copy, so that the argument does not point into sName, which xOpen may rewrite.
    std::string name = sName;
    return xOpen(name.c_str(), nMode, nKind);
}

uint32_t xcFile::xRead(void* buffer, uint32_t count) {
    if (!bOpen || !buffer) return 0;
    return static_cast<uint32_t>(handle.read(buffer, count));
}

uint32_t xcFile::xWrite(const void* buffer, uint32_t count) {
    if (!bOpen || !buffer) return 0;
    return static_cast<uint32_t>(handle.write(buffer, count));
}

bool xcFile::xCommit() {
    if (!bOpen || nMode != kReplace) return false;
    // Cleared before the commit, so the object counts as closed whether or not the rename
    // succeeds.
    bOpen = false;
    return handle.commit();
}

void xcFile::xClose() {
    if (!bOpen) return;
    handle.close();
    bOpen = false;
}

uint32_t xcFile::xSeek(int32_t offset, int32_t origin) {
    if (!bOpen) return 0;
    int64_t position = handle.seek(offset, origin);
    // Positions beyond 32 bits are reported as the refusal value, though the handle may have
    // moved.
    return position < 0 || position > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<uint32_t>(position);
}

bool xcFile::xExists() {
    if (bOpen) return true;
    return !sName.empty() && platform::fileExists(sName);
}

bool xcFile::xDelete() {
    xClose();
    return !sName.empty() && platform::deleteFile(sName);
}

uint32_t xcFile::xGetSize() {
    int64_t size = -1;
    if (bOpen) {
        size = handle.size();
    } else if (!sName.empty()) {
        // Measured read-only: reopening with a stored create or append mode would truncate or create it.
        platform::FileHandle probe;
        if (probe.open(sName, platform::OpenMode::Read)) size = probe.size();
    }
    // A file of 4 GB or more also gives 0, the same as an empty or unreadable one.
    return size < 0 || size > 0xFFFFFFFF ? 0 : static_cast<uint32_t>(size);
}

bool xcFile::xCopyTo(const char* target) {
    return !sName.empty() && target && *target && platform::copyFile(sName, target);
}

bool xFileExists(const char* name) {
    return name && *name && platform::fileExists(name);
}

bool xDeleteFile(const char* name) {
    return name && *name && platform::deleteFile(name);
}

bool xMakeDir(const char* path) {
    return path && *path && platform::makeFolder(path);
}

bool xIsPlainName(const char* name) {
    return name && platform::isPlainName(name);
}

bool xWriteFileAtomic(const char* name, int32_t kind, const void* data, uint32_t size) {
    // Null data is accepted with size 0, which asks for an empty file.
    if (!name || !*name || (!data && size > 0)) return false;
    if (kind != 0 && !platform::staysInFolder(name)) return false;
    return platform::writeFileAtomic(xGetPathPrefix(kind, name) + name, data, size);
}
