/*
 * Turns game paths into host paths and does file work on them through POSIX calls. A path gets its
 * starting folder from the drive table or the working folder, then each component is matched
 * against the real folder entries, and the result goes to open, stat, opendir and the like. The
 * drive table is shared state under one mutex and is filled in on first use. Open files are owned
 * by a handle that works either directly on the file or on a temporary file that commit renames
 * over the target. Whole-file helpers and finds are built on these two layers.
 */
#include "platform/file_system.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {
namespace {

// One slot per letter, a at index 0. An empty root without inWorkingFolder stands for the working
// folder itself, so present, not root, tells whether the letter exists.
struct Drive {
    bool present = false;
    std::string root; // a host folder, or with inWorkingFolder a folder name inside the working folder
    DriveKind kind = DriveKind::None;
    bool inWorkingFolder = false;
};

std::mutex gDriveMutex;
std::array<Drive, 26> gDrives;
bool gDrivesConfigured = false;
std::string gWorkingFolder;
// Atomic because write() and commit() read it without taking any lock.
std::atomic<bool> gWriteFault{false};

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}
// Changes only A to Z, whatever the locale, so the bytes of multi-byte UTF-8 characters pass
// through as they are.
char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
int driveIndex(char letter) {
    return isLetter(letter) ? lowerAscii(letter) - 'a' : -1;
}
bool hasDrive(std::string_view path) {
    return path.size() >= 2 && isLetter(path[0]) && path[1] == ':';
}

bool equalNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

// Ordering for sorted listings: bytes compare as unsigned after lowering, and a name that is a
// prefix of another comes first. Names equal but for case fall back to plain byte order ("A.SAV"
// before "a.sav"), so two different names never tie and the order does not depend on readdir.
bool lessNoCase(const std::string& a, const std::string& b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        char x = lowerAscii(a[i]), y = lowerAscii(b[i]);
        if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

std::string join(const std::string& folder, std::string_view name) {
    // An empty folder must give the bare name: adding a slash would turn a relative path into one
    // from the host root.
    if (folder.empty()) return std::string(name);
    std::string out;
    out.reserve(folder.size() + 1 + name.size());
    out += folder;
    if (out.back() != '/') out += '/';
    out += name;
    return out;
}

std::optional<DriveKind> parseKind(std::string_view text) {
    static const std::pair<const char*, DriveKind> kKinds[] = {
        {"removable", DriveKind::Removable}, {"remote", DriveKind::Remote},   {"fixed", DriveKind::Fixed},
        {"cdrom", DriveKind::CdRom},         {"ramdisk", DriveKind::RamDisk},
    };
    for (const auto& [name, kind] : kKinds)
        if (equalNoCase(text, name)) return kind;
    return std::nullopt;
}

// Clears the table first and fills it as it goes, so after a false return it may hold part of the
// list; callers must discard or overwrite it then. Empty entries are skipped, and a letter given
// twice keeps its last entry.
bool parseDrives(std::string_view list, std::array<Drive, 26>& drives) {
    drives = {};
    while (!list.empty()) {
        size_t end = list.find(';');
        std::string_view entry = list.substr(0, end);
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
        if (entry.empty()) continue;
        if (entry.size() < 2 || !isLetter(entry[0]) || entry[1] != '=') return false;
        std::string_view root = entry.substr(2);
        DriveKind kind = DriveKind::Fixed;
        // The last colon splits off a kind only when a known kind follows it.
        // "D=/media/cdrom:cdrom" gives the root "/media/cdrom" and the kind CdRom, while in
        // "D=/mnt/a:b" the colon stays part of the folder and the kind stays Fixed.
        if (size_t colon = root.rfind(':'); colon != std::string_view::npos) {
            if (auto k = parseKind(root.substr(colon + 1))) {
                kind = *k;
                root = root.substr(0, colon);
            }
        }
        drives[driveIndex(entry[0])] = Drive{true, std::string(root), kind, false};
    }
    return true;
}

// Reads DV3_DRIVES the first time drives are needed, unless the program configured them already.
void ensureDrives() {
    // The caller must hold gDriveMutex. The flag is set before the environment is read, so the
    // variable is parsed once even when it is malformed; the defaults below then overwrite
    // whatever a failed parse left in the table.
    if (gDrivesConfigured) return;
    gDrivesConfigured = true;
    if (const char* list = std::getenv("DV3_DRIVES")) {
        if (parseDrives(list, gDrives)) return;
    }
    gDrives = {};
    gDrives['c' - 'a'] = Drive{true, "", DriveKind::Fixed, false};
    gDrives['d' - 'a'] = Drive{true, kGameDiscFolder, DriveKind::CdRom, true};
}

std::string workingBase() {
    return gWorkingFolder;
}

// `folder` with each component of `rest` joined to it as it is spelt ("." and empty ones left out).
std::string joinComponents(std::string_view folder, std::string_view rest) {
    std::string out;
    out.reserve(folder.size() + rest.size() + 1);
    out += folder;
    size_t i = 0;
    while (i < rest.size()) {
        while (i < rest.size() && isSeparator(rest[i])) ++i;
        size_t end = i;
        while (end < rest.size() && !isSeparator(rest[end])) ++end;
        std::string_view component = rest.substr(i, end - i);
        i = end;
        // ".." is kept as text and left to the operating system to resolve. For example
        // "DATA\.\Drv3.Res" on "/game" becomes "/game/DATA/Drv3.Res".
        if (component.empty() || component == ".") continue;
        if (!out.empty() && out.back() != '/') out += '/';
        out += component;
    }
    return out;
}

// The name of the entry of `folder` that is `name` without regard to case: the exact spelling when
// it exists, else the first match in byte order.
std::optional<std::string> matchEntry(const std::string& folder, std::string_view name) {
    struct stat st;
    // The exact spelling costs one look-up and no folder scan. lstat looks at the entry itself, so
    // a link whose target is missing still counts as an existing name.
    if (lstat(join(folder, name).c_str(), &st) == 0) return std::string(name);
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return std::nullopt;
    std::optional<std::string> best;
    while (dirent* entry = readdir(dir)) {
        std::string_view entryName = entry->d_name;
        if (entryName == "." || entryName == "..") continue;
        // readdir returns entries in no fixed order, so the scan goes on to the end and keeps the
        // lowest name; stopping at the first match could pick a different file from run to run.
        if (equalNoCase(entryName, name) && (!best || entryName < *best)) best = std::string(entryName);
    }
    closedir(dir);
    return best;
}

std::optional<std::string> resolved(std::string_view path, struct stat* st) {
    auto host = hostPath(path);
    // stat follows links, so a link to a folder is reported as a folder.
    if (!host || stat(host->c_str(), st) != 0) return std::nullopt;
    return host;
}

// Repeats a read or write step until `count` bytes have moved, the file ends or an error occurs.
template <class Step>
size_t repeatIo(size_t count, Step step) {
    size_t total = 0;
    while (total < count) {
        // The step receives the number of bytes already moved and continues from there: if 100
        // bytes are asked for and the first call moves 60, the second is asked for 40 at offset
        // 60. A call interrupted by a signal is repeated, and an error after some progress still
        // returns the partial count.
        ssize_t n = step(total);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        total += static_cast<size_t>(n);
    }
    return total;
}

std::string parentFolder(const std::string& host) {
    size_t slash = host.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return host.substr(0, slash);
}

} // namespace

// ---- Working folder and drives

void setWorkingFolder(const std::string& hostFolder) {
    gWorkingFolder = hostFolder;
}
const std::string& workingFolder() {
    return gWorkingFolder;
}

bool setDrive(char letter, const std::string& hostRoot, DriveKind kind) {
    int index = driveIndex(letter);
    if (index < 0 || kind == DriveKind::None) return false;
    std::lock_guard lock(gDriveMutex);
    // Loads the environment or default drives before changing one letter. Otherwise the first
    // later query would load them and overwrite this change.
    ensureDrives();
    gDrives[index] = Drive{true, hostRoot, kind, false};
    return true;
}

void removeDrive(char letter) {
    int index = driveIndex(letter);
    if (index < 0) return;
    std::lock_guard lock(gDriveMutex);
    ensureDrives();
    gDrives[index] = Drive{};
}

void clearDrives() {
    std::lock_guard lock(gDriveMutex);
    // Marking the empty table as configured keeps ensureDrives from filling it again; resetDrives
    // clears the same flag to allow just that.
    gDrivesConfigured = true;
    gDrives = {};
}

void resetDrives() {
    std::lock_guard lock(gDriveMutex);
    gDrivesConfigured = false;
    gDrives = {};
}

bool configureDrives(std::string_view list) {
    // Parsed into a local table, so a malformed list leaves the current drives alone and the lock
    // is held only for the copy.
    std::array<Drive, 26> drives;
    if (!parseDrives(list, drives)) return false;
    std::lock_guard lock(gDriveMutex);
    gDrivesConfigured = true;
    gDrives = drives;
    return true;
}

DriveKind driveKind(char letter) {
    int index = driveIndex(letter);
    if (index < 0) return DriveKind::None;
    std::lock_guard lock(gDriveMutex);
    ensureDrives();
    return gDrives[index].present ? gDrives[index].kind : DriveKind::None;
}

std::optional<std::string> driveRoot(char letter) {
    int index = driveIndex(letter);
    if (index < 0) return std::nullopt;
    std::lock_guard lock(gDriveMutex);
    ensureDrives();
    const Drive& drive = gDrives[index];
    if (!drive.present) return std::nullopt;
    // Resolved at each call, so it follows later changes of the working folder. The folder may be
    // spelt in another case on disk, such as "disc"; when there is no match the configured name is
    // used as it is.
    if (drive.inWorkingFolder) {
        const std::string base = workingBase();
        return join(base, matchEntry(base, drive.root).value_or(drive.root));
    }
    return drive.root.empty() ? workingBase() : drive.root;
}

// ---- Paths

namespace {

// The host folder a game path starts from and where its components begin; nullopt on a drive that
// is not there.
std::optional<std::pair<std::string, size_t>> pathRoot(std::string_view path) {
    if (hasDrive(path)) {
        auto root = driveRoot(path[0]);
        if (!root) return std::nullopt;
        return std::pair{*root, size_t{2}};
    }
    if (!path.empty() && path[0] == '/') return std::pair{std::string("/"), size_t{1}};
    return std::pair{workingBase(), size_t{0}};
}

// The path with every component spelt as given, or empty.
std::string literalPath(std::string_view path) {
    const bool rooted = hasDrive(path) || (!path.empty() && path[0] == '/');
    if (!rooted) return joinComponents(gWorkingFolder, path); // no copy of the working folder first
    auto root = pathRoot(path);
    return root ? joinComponents(root->first, path.substr(root->second)) : std::string();
}

// The host path of a game path, each component matched without regard to case; `literalMissing`
// when the caller found the path as spelt missing already.
std::optional<std::string> matchedPath(std::string_view path, bool literalMissing) {
    auto root = pathRoot(path);
    if (!root) return std::nullopt;
    std::string host = std::move(root->first);
    size_t i = root->second;
    // Most paths are spelt as they lie on disk: one look-up for the whole path before one per folder.
    if (!literalMissing) {
        std::string literal = joinComponents(host, path.substr(i));
        struct stat st;
        if (!literal.empty() && lstat(literal.c_str(), &st) == 0) return literal;
    }
    bool matching = true; // stays true while every folder so far exists
    while (i < path.size()) {
        while (i < path.size() && isSeparator(path[i])) ++i;
        size_t end = i;
        while (end < path.size() && !isSeparator(path[end])) ++end;
        std::string_view component = path.substr(i, end - i);
        i = end;
        if (component.empty() || component == ".") continue;
        // ".." is appended without a look-up and does not end the matching, so the components
        // after it are still matched in the parent folder.
        if (matching && component != "..") {
            if (auto name = matchEntry(host, component)) {
                host = join(host, *name);
                continue;
            }
            // Nothing can exist below a missing component, so the rest is appended as spelt
            // without further folder scans.
            matching = false;
        }
        host = join(host, component);
    }
    // An empty game path with an empty working folder would leave an empty string, which the
    // system calls reject; "." names the same folder.
    if (host.empty()) host = ".";
    return host;
}

} // namespace

std::optional<std::string> hostPath(std::string_view path) {
    return matchedPath(path, false);
}

bool isPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of("\\/:") == std::string_view::npos;
}

bool staysInFolder(std::string_view path) {
    if (path.empty() || isSeparator(path[0]) || path.find(':') != std::string_view::npos) return false;
    size_t i = 0;
    // The bound includes the end of the path so that the last component is checked too. Only a
    // component that is exactly ".." is refused: "A\..\B" fails, "A\..B" passes.
    while (i <= path.size()) {
        size_t end = i;
        while (end < path.size() && !isSeparator(path[end])) ++end;
        if (path.substr(i, end - i) == "..") return false;
        i = end + 1;
    }
    return true;
}

// ---- Whole files and folders

bool fileExists(std::string_view path) {
    FileHandle file;
    return file.open(path, OpenMode::Read);
}

bool folderExists(std::string_view path) {
    struct stat st;
    return resolved(path, &st) && S_ISDIR(st.st_mode);
}

bool deleteFile(std::string_view path) {
    auto host = hostPath(path);
    struct stat st;
    // lstat examines the entry that unlink would remove, not the target of a link.
    if (!host || lstat(host->c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return unlink(host->c_str()) == 0;
}

bool makeFolder(std::string_view path) {
    auto host = hostPath(path);
    // A folder that exists in another case is matched first, so making "SAVES" beside "saves"
    // fails instead of creating a second folder. The mode is narrowed by the process's umask.
    return host && mkdir(host->c_str(), 0777) == 0;
}

bool readFile(std::string_view path, std::vector<uint8_t>& bytes) {
    bytes.clear();
    FileHandle file;
    if (!file.open(path, OpenMode::Read)) return false;
    int64_t size = file.size();
    // Must come before the cast, which would turn -1 into an enormous size.
    if (size < 0) return false;
    bytes.resize(static_cast<size_t>(size));
    // A file that gave fewer bytes than its size promised counts as a failure, and the caller gets
    // an empty vector, not a partial one.
    if (file.read(bytes.data(), bytes.size()) != bytes.size()) {
        bytes.clear();
        return false;
    }
    return true;
}

bool writeFileAtomic(std::string_view path, const void* data, size_t size) {
    AtomicFile file;
    // The chain stops at the first failure, and the destructor of the handle then deletes the
    // temporary file.
    return file.open(path) && file.write(data, size) && file.commit();
}

bool copyFile(std::string_view from, std::string_view to) {
    FileHandle source;
    AtomicFile target;
    // The source is opened first, so a missing source creates no temporary file beside the target.
    if (!source.open(from, OpenMode::Read) || !target.open(to)) return false;
    std::vector<uint8_t> chunk(1 << 16);
    for (;;) {
        size_t n = source.read(chunk.data(), chunk.size());
        if (n == 0) break;
        if (!target.write(chunk.data(), n)) return false;
    }
    return target.commit();
}

void setWriteFaultForTest(bool on) {
    gWriteFault.store(on);
}

// ---- AtomicFile

bool AtomicFile::open(std::string_view path) {
    return file_.openReplacing(path);
}

bool AtomicFile::write(const void* data, size_t size) {
    // Without the isOpen test, a write of 0 bytes to a closed file would compare 0 with 0 and
    // report success.
    return file_.isOpen() && file_.write(data, size) == size;
}

bool AtomicFile::commit() {
    return file_.commit();
}

void AtomicFile::abort() {
    file_.close();
}

// ---- FileHandle

FileHandle::FileHandle(FileHandle&& other) noexcept
    : fd_(other.fd_), failed_(other.failed_), temp_(std::move(other.temp_)),
      target_(std::move(other.target_)) {
    // The moved-from handle must own neither descriptor nor temporary file, or its destructor
    // would close and delete what now belongs to this one. The explicit clear is needed because a
    // moved-from string has no guaranteed content.
    other.fd_ = -1;
    other.temp_.clear();
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    if (this != &other) {
        // Releases what this handle held; an uncommitted temporary file is deleted here.
        close();
        fd_ = other.fd_;
        failed_ = other.failed_;
        temp_ = std::move(other.temp_);
        target_ = std::move(other.target_);
        other.fd_ = -1;
        other.temp_.clear();
    }
    return *this;
}

namespace {

// Temporary files "." + base + ".XXXXXX" that a writer killed before its commit left behind. A
// writer holds a lock on its temporary file while it writes, so one whose lock can be taken and
// that has not changed for a minute has no writer any more (the minute covers a writer between
// creating its file and locking it).
void removeStaleTemporaries(const std::string& folder, const std::string& base) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    const std::string prefix = "." + base + ".";
    constexpr size_t kUniquePart = 6; // the XXXXXX of mkostemp
    constexpr time_t kStaleSeconds = 60;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name(entry->d_name);
        // For the base "GAME.SAV" the prefix ".GAME.SAV." has 10 characters, so only names of
        // exactly 16 characters qualify.
        if (name.size() != prefix.size() + kUniquePart || name.substr(0, prefix.size()) != prefix) continue;
        const std::string temp = folder + "/" + std::string(name);
        const int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        struct stat st;
        // The age is tested before the lock is tried, so a fresh file of another writer is never
        // locked from here. LOCK_NB makes a file in use fail at once instead of waiting for its
        // writer; closing the descriptor gives the lock back.
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_mtime + kStaleSeconds < time(nullptr) &&
            flock(fd, LOCK_EX | LOCK_NB) == 0)
            unlink(temp.c_str());
        ::close(fd);
    }
    closedir(dir);
}

} // namespace

bool FileHandle::openReplacing(std::string_view path) {
    close();
    auto host = hostPath(path);
    if (!host) return false;
    struct stat st;
    // mkostemp creates files readable by their owner only, so the mode is set explicitly: that of
    // the file being replaced, or 0644 for a new one.
    mode_t mode = 0644;
    if (stat(host->c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return false;
        mode = st.st_mode & 07777;
    }
    const size_t slash = host->rfind('/');
    const std::string base = host->substr(slash == std::string::npos ? 0 : slash + 1);
    removeStaleTemporaries(parentFolder(*host), base);
    // The temporary file lies in the target's own folder because rename works only within one file
    // system. mkostemp replaces the X characters in this string, which then holds the real name.
    std::string temp = parentFolder(*host) + "/." + base + ".XXXXXX";
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    flock(fd, LOCK_EX | LOCK_NB); // held until the handle closes: the file is not stale
    fchmod(fd, mode);
    fd_ = fd;
    failed_ = false;
    temp_ = std::move(temp);
    target_ = *host;
    return true;
}

bool FileHandle::commit() {
    if (fd_ < 0 || temp_.empty()) return false;
    // The fault flag is tested here too, because a file with no data written never sets failed_.
    // The fsync comes before the rename so that the target's name never points to data that has
    // not been flushed.
    if (failed_ || gWriteFault.load() || fsync(fd_) != 0) {
        close();
        return false;
    }
    const int fd = fd_;
    // The handle gives up descriptor and name before the last steps, so a later close() or the
    // destructor neither closes the descriptor twice nor unlinks the committed file's old name.
    fd_ = -1;
    const std::string temp = std::move(temp_);
    temp_.clear();
    if (::close(fd) != 0 || rename(temp.c_str(), target_.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    // The rename itself reaches the disk with the folder.
    const int folder = ::open(parentFolder(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The target is already replaced at this point, so a folder that cannot be opened or flushed
    // does not change the result.
    if (folder >= 0) {
        fsync(folder);
        ::close(folder);
    }
    return true;
}

bool FileHandle::open(std::string_view path, OpenMode mode) {
    close();
    // A read tries the path as it is spelt first: most are, and then the open is its only look-up.
    std::optional<std::string> host;
    if (mode == OpenMode::Read) {
        const std::string literal = literalPath(path);
        if (!literal.empty()) {
            const int fd = ::open(literal.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0) return adoptFile(fd);
        }
        // A non-empty literal has just failed to open, so the whole-path look-up is skipped and
        // matching goes component by component. An empty literal means an unknown drive or an
        // empty path, and nothing has been tried yet.
        host = matchedPath(path, !literal.empty());
        if (host && *host == literal) return false; // no other spelling: that open was the one
    } else {
        host = hostPath(path);
    }
    if (!host) return false;
    int flags = O_CLOEXEC;
    switch (mode) {
    case OpenMode::ReadWrite:
        flags |= O_RDWR | O_CREAT;
        break;
    case OpenMode::Read:
        flags |= O_RDONLY;
        break;
    case OpenMode::Create:
        flags |= O_WRONLY | O_CREAT | O_TRUNC;
        break;
    case OpenMode::Append:
        // O_APPEND is not used: the position is set to the end once, below, and a later seek moves
        // where writes go.
        flags |= O_RDWR | O_CREAT;
        break;
    default:
        return false;
    }
    // A folder never opens as a file; check before O_TRUNC or O_CREAT can act (a read is checked
    // once open).
    struct stat st;
    if (mode != OpenMode::Read && stat(host->c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return false;
    int fd = ::open(host->c_str(), flags, 0666);
    if (fd < 0) return false;
    if (!adoptFile(fd)) return false;
    if (mode == OpenMode::Append && lseek(fd_, 0, SEEK_END) < 0) {
        close();
        return false;
    }
    return true;
}

// Keeps an open descriptor unless it is a folder's.
bool FileHandle::adoptFile(int fd) {
    struct stat st;
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void FileHandle::close() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    // commit() empties temp_ before it renames, so a name still set here belongs to a replacement
    // that was given up.
    if (!temp_.empty()) unlink(temp_.c_str());
    temp_.clear();
}

size_t FileHandle::read(void* buffer, size_t count) {
    if (fd_ < 0) return 0;
    auto* bytes = static_cast<uint8_t*>(buffer);
    return repeatIo(count, [&](size_t done) { return ::read(fd_, bytes + done, count - done); });
}

size_t FileHandle::write(const void* buffer, size_t count) {
    if (fd_ < 0) return 0;
    // A test's full disk fails the files that replace others after half their data.
    const bool fault = !temp_.empty() && gWriteFault.load();
    // With the fault on, a write of 100 bytes stores 50; the count then differs from the request,
    // failed_ is set and commit() refuses the file.
    const size_t n = fault ? count / 2 : count;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    const size_t written = repeatIo(n, [&](size_t done) { return ::write(fd_, bytes + done, n - done); });
    if (!temp_.empty() && written != count) failed_ = true;
    return written;
}

int64_t FileHandle::seek(int64_t offset, int origin) {
    static const int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    // The range check guards the index into kWhence.
    if (fd_ < 0 || origin < 0 || origin > 2) return -1;
    off_t position = lseek(fd_, static_cast<off_t>(offset), kWhence[origin]);
    return position < 0 ? -1 : static_cast<int64_t>(position);
}

int64_t FileHandle::size() const {
    struct stat st;
    if (fd_ < 0 || fstat(fd_, &st) != 0) return -1;
    return static_cast<int64_t>(st.st_size);
}

bool FileHandle::truncate(int64_t size) {
    return fd_ >= 0 && size >= 0 && ::ftruncate(fd_, static_cast<off_t>(size)) == 0;
}

// ---- Finds

bool matchPattern(std::string_view pattern, std::string_view name) {
    if (pattern == "*" || pattern == "*.*") return true;
    if (pattern.size() > 1 && pattern.back() == '.') {
        // "NAME." and "*.": names without an extension.
        if (name.find('.') != std::string_view::npos) return false;
        while (!pattern.empty() && pattern.back() == '.') pattern.remove_suffix(1);
    }
    // match[i][j]: pattern from i matches name from j. Filled from the ends, so it is bounded by the
    // product of the lengths whatever the pattern.
    const size_t np = pattern.size(), nn = name.size();
    std::vector<uint8_t> match((np + 1) * (nn + 1), 0);
    // Rows are pattern positions and columns name positions, each with one extra for the end. Both
    // loops run downwards because a cell needs only the row below and the cell to its right.
    auto at = [&](size_t i, size_t j) -> uint8_t& { return match[i * (nn + 1) + j]; };
    auto onlyWildcards = [&](size_t i) {
        return pattern.substr(i).find_first_not_of("*?") == std::string_view::npos;
    };
    at(np, nn) = 1;
    for (size_t i = np; i-- > 0;) {
        for (size_t j = nn + 1; j-- > 0;) {
            char p = pattern[i];
            bool more = j < nn;
            bool ok = false;
            if (p == '*') {
                // Either the star matches nothing more, or it takes one character and stays in
                // place.
                ok = at(i + 1, j) || (more && at(i, j + 1));
            } else if (p == '?') {
                ok = (more && at(i + 1, j + 1)) || ((!more || name[j] == '.') && at(i + 1, j));
            } else if (p == '.') {
                // A dot also matches the end of the name when only wildcards follow, so "README.*"
                // accepts "README".
                ok = (more && name[j] == '.' && at(i + 1, j + 1)) || (!more && onlyWildcards(i + 1));
            } else {
                ok = more && lowerAscii(p) == lowerAscii(name[j]) && at(i + 1, j + 1);
            }
            at(i, j) = ok;
        }
    }
    return at(0, 0);
}

std::vector<FindEntry> findEntries(std::string_view gamePattern) {
    std::vector<FindEntry> entries;
    size_t split = gamePattern.find_last_of("\\/");
    // Splits after the colon when there is no separator: "D:*.SMK" becomes the folder "D:" and the
    // pattern "*.SMK". With neither, the folder is empty and resolves to the working folder.
    if (split == std::string_view::npos && hasDrive(gamePattern)) split = 1;
    std::string_view folder =
        split == std::string_view::npos ? std::string_view() : gamePattern.substr(0, split + 1);
    std::string_view pattern = gamePattern.substr(folder.size());
    if (pattern.empty()) return entries;
    auto host = hostPath(folder);
    if (!host) return entries;
    DIR* dir = opendir(host->c_str());
    if (!dir) return entries;
    while (dirent* entry = readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name == "." || name == ".." || !matchPattern(pattern, name)) continue;
        struct stat st;
        // Skips entries that vanished since readdir and links without a target. The size, time and
        // folder flag of a link are those of its target.
        if (stat(join(*host, name).c_str(), &st) != 0) continue;
        entries.push_back(FindEntry{std::string(name), S_ISDIR(st.st_mode), static_cast<uint64_t>(st.st_size),
                                    st.st_mtime});
    }
    closedir(dir);
    std::sort(entries.begin(), entries.end(),
              [](const FindEntry& a, const FindEntry& b) { return lessNoCase(a.name, b.name); });
    return entries;
}

} // namespace platform
