// The file layer: game paths ("DATA\Drv3.Res", "E:\VIDEO\x.SMK") on the Linux file tree.
//
// Paths as the game spells them:
// - "\" and "/" both separate components; every component is looked up without regard to ASCII case,
//   so "DATA\Drv3.Res" opens data/DRV3.RES. When several entries differ only in case, the exact
//   spelling wins, else the first in byte order. A component that does not exist (a file or folder
//   about to be created) keeps the spelling given, below the existing folders it was matched under.
// - A relative path starts in the working folder (the process's current folder unless
//   setWorkingFolder names another). A path with a leading "\" starts there as well (the root of the
//   game's own drive).
// - "X:" starts at the root configured for drive letter X; a letter without a root does not exist.
//   A leading "/" is a host path (tools and tests); the game itself never spells one.
//
// Drive letters: each configured letter has a host folder and a kind. Until configured through
// setDrive/configureDrives, the environment variable DV3_DRIVES is read once, for example
//   DV3_DRIVES="C=/home/me/dv3:fixed;D=/media/cdrom:cdrom"
// entries "LETTER=FOLDER[:KIND]" separated by ";", KIND one of removable, remote, fixed, cdrom,
// ramdisk (fixed when left out). Without DV3_DRIVES, C: is the working folder (kind fixed) and D: a
// CD drive whose disc is the folder DISC inside it: the game folder's own music disc.
//
// Files the game rewrites (saves, preferences, options) go through writeFileAtomic or AtomicFile: a
// temporary file in the same folder, flushed to disk, then renamed over the old one, so a failed
// write keeps the old file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// ---- Working folder and drives

// The folder relative game paths start in; "" is the process's current folder.
void setWorkingFolder(const std::string& hostFolder);
const std::string& workingFolder();

enum class DriveKind : int32_t { None = 0, Removable = 1, Remote = 2, Fixed = 3, CdRom = 4, RamDisk = 5 };

// The folder of the game folder that drive D: plays as its disc when no drive is configured.
inline constexpr const char* kGameDiscFolder = "DISC";

// Maps a drive letter (either case) to a host folder; an empty folder means the working folder.
// False for a character that is not a letter or a kind of None.
bool setDrive(char letter, const std::string& hostRoot, DriveKind kind);
void removeDrive(char letter);
void clearDrives(); // no drive letters at all
// Back to the drives of a program that configured none: DV3_DRIVES, read again when next needed.
void resetDrives();
// Replaces every drive by the entries of a DV3_DRIVES-style text; false (and no change) when an
// entry is malformed.
bool configureDrives(std::string_view list);
DriveKind driveKind(char letter); // None when the letter has no root
std::optional<std::string> driveRoot(char letter);

// ---- Paths

// The host path a game path names, resolved component by component without regard to case;
// nullopt when it names an unconfigured drive.
std::optional<std::string> hostPath(std::string_view gamePath);

// A plain file name: not empty, not "." or "..", no "\" or "/", no ":" (drive). For names that come
// from peers, saves or other files before they become part of a path.
bool isPlainName(std::string_view name);
// A relative path that stays inside the folder it is joined to: not empty, no leading separator, no
// drive, no ".." component. Inner separators are allowed ("TERRAIN\x.TER").
bool staysInFolder(std::string_view path);

// ---- Whole files and folders

bool fileExists(std::string_view path); // a file (not a folder) that opens for reading
bool folderExists(std::string_view path);
bool deleteFile(std::string_view path); // false for a folder or a missing file
bool makeFolder(std::string_view path); // one folder; false when it exists or its parent does not
bool readFile(std::string_view path, std::vector<uint8_t>& bytes);
// Writes the bytes to a temporary file beside `path`, flushes it and renames it over `path`.
// False on any failure; `path` is then untouched.
bool writeFileAtomic(std::string_view path, const void* data, size_t size);
inline bool writeFileAtomic(std::string_view path, const std::vector<uint8_t>& bytes) {
    return writeFileAtomic(path, bytes.data(), bytes.size());
}
// Copies `from` over `to` the same way (an existing `to` is replaced only by a complete copy).
bool copyFile(std::string_view from, std::string_view to);

// Tests: while on, every atomic write fails after half its data, as on a full disk.
void setWriteFaultForTest(bool on);

// ---- Open files

enum class OpenMode : uint16_t {
    ReadWrite = 0, // opened, or created when missing
    Read = 1,      // opened read-only; fails when missing
    Create = 2,    // write-only, truncated or created
    Append = 3,    // read and write, opened or created, position at the end
};

class FileHandle {
public:
    FileHandle() = default;
    ~FileHandle() { close(); }
    FileHandle(FileHandle&& other) noexcept;
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    bool open(std::string_view path, OpenMode mode); // false when it cannot, or names a folder
    // Opens a new temporary file of a unique name in the folder of `path` (read and write), for a
    // file that replaces `path` only when commit() is called; writers at once each get their own.
    // False when the folder cannot take a file or `path` is a folder.
    bool openReplacing(std::string_view path);
    // Replacing files only: flushes the temporary file to disk and renames it over the target.
    // False (the target untouched, the temporary file gone) when any write fell short or the rename
    // failed. Closes the handle either way.
    bool commit();
    // Closes; a replacing file that was not committed is deleted and its target left alone.
    void close();
    bool isOpen() const { return fd_ >= 0; }
    size_t read(void* buffer, size_t count);        // bytes read; 0 at the end or on an error
    size_t write(const void* buffer, size_t count); // bytes written
    int64_t seek(int64_t offset, int origin);       // origin 0 start, 1 current, 2 end; -1 on error
    int64_t size() const;                           // -1 on error
    bool truncate(int64_t size);                    // cuts or extends the file to `size` bytes

private:
    bool adoptFile(int fd);

    int fd_ = -1;
    bool failed_ = false; // a replacing file lost a write
    std::string temp_;    // host path of a replacing file's temporary file, else empty
    std::string target_;
};

// A file being rewritten: write() into it, then commit() to replace the target. Destroyed without a
// commit, it leaves the target as it was.
class AtomicFile {
public:
    bool open(std::string_view path);
    bool write(const void* data, size_t size);
    bool commit();
    void abort();

private:
    FileHandle file_;
};

// ---- Finds

struct FindEntry {
    std::string name;
    bool isFolder = false;
    uint64_t size = 0;
    std::time_t writeTime = 0;
};

// Win32-style name patterns, without regard to case: "*" any run of characters, "?" one character
// (or none at the end of the name or before a "."), "*" and "*.*" everything, a trailing "." only
// names without an extension ("*." = folders like "SCENARIO").
bool matchPattern(std::string_view pattern, std::string_view name);
// The entries of the pattern's folder whose names match its last component ("SAVES\*.SAV"), sorted
// by name without regard to case; "." and ".." are never listed.
std::vector<FindEntry> findEntries(std::string_view gamePattern);

} // namespace platform
