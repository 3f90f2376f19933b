// The engine's file object: a file named by a file kind's folder prefix and a name, opened in one of
// four modes. Names are game paths (see platform/file_system.h).
#pragma once
#include <cstdint>
#include <string>

#include "platform/file_system.h"

class xcFile {
public:
    // kReplace: a new file of its own beside the named one (read and write), which replaces the
    // named file only through xCommit; closed without it, the named file stays as it was.
    enum : uint16_t { kReadWrite = 0, kRead = 1, kCreate = 2, kAppend = 3, kReplace = 4 };

    xcFile();                                              // no name, mode 1 (read), kind 0, closed
    xcFile(const char* name, uint16_t mode, int32_t kind); // stores them; does not open
    virtual ~xcFile();
    xcFile(const xcFile&) = delete;
    xcFile& operator=(const xcFile&) = delete;

    // Stores the kind's folder prefix followed by the name (kind 0: the name as given). For a kind
    // other than 0 a name that would leave its folder ("..", a root or a drive) is refused: the
    // stored name becomes empty. Null empties the name.
    void xSetName(const char* name);
    // Opens by the mode: 0 read and write (created when missing), 1 read, 2 create (truncated),
    // 3 append (read and write, created when missing, position at the end), 4 replace (above). False when
    // already open, the name is empty or refused, or the system refuses.
    bool xOpen(const char* name, uint16_t mode, int32_t kind);
    bool xReopen(); // xOpen with the stored name, mode and kind when closed
    // Virtual for the buffered text reader.
    virtual uint32_t xRead(void* buffer, uint32_t count);        // bytes read; 0 when closed
    virtual uint32_t xWrite(const void* buffer, uint32_t count); // bytes written; 0 when closed
    // A file opened with kReplace, written whole: flushed and renamed over the named file, then
    // closed. False (the named file untouched) when a write fell short or the rename failed.
    bool xCommit();
    virtual void xClose();
    // Origin 0 start, 1 current, 2 end; the new position, 0 when closed, 0xFFFFFFFF when refused.
    virtual uint32_t xSeek(int32_t offset, int32_t origin);
    uint32_t xRewind() { return xSeek(0, 0); }
    uint32_t xSeekEnd() { return xSeek(0, 2); }
    // True when open, or when the stored name opens for reading (never creates or truncates).
    bool xExists();
    bool xDelete(); // closes when open, then deletes
    // The size; a closed file is measured without being opened for writing. 0 when it cannot be.
    uint32_t xGetSize();
    // Copies the file of the stored name over the target (kind 0); the target is replaced only by a
    // complete copy.
    bool xCopyTo(const char* target);

    const char* xGetName() const { return sName.c_str(); }
    uint16_t xGetMode() const { return nMode; }
    int32_t xGetKind() const { return nKind; }
    bool xIsOpen() const { return bOpen; }

protected:
    std::string sName; // the full path as opened: prefix + name
    uint16_t nMode = kRead;
    int32_t nKind = 0;
    bool bOpen = false;
    platform::FileHandle handle;
};

// Whole-file helpers, names used as given (file kind 0).
bool xFileExists(const char* name); // a file that opens for reading
bool xDeleteFile(const char* name);
bool xMakeDir(const char* path); // one folder; false when it exists or cannot be made
// A plain file name (no folder, root, drive or ".."): what a name from a peer, a save or another file
// must be before it is joined to a folder.
bool xIsPlainName(const char* name);
// Replaces the file of the kind's prefix + name by the bytes through a temporary file and a rename;
// false on failure, with the old file kept. For saves, preferences and options.
bool xWriteFileAtomic(const char* name, int32_t kind, const void* data, uint32_t size);
