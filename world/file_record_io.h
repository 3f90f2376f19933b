#pragma once
// Small helpers the scenario readers share: whole-record reads, counts, the presence roll and the
// fixed-field texts (which may lack their terminator in a file).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <strings.h>

#include "engine/file.h"
#include "world/bonus_record.h"

// True when exactly `size` bytes were read.
inline bool readExact(xcFile& file, void* buffer, uint32_t size) {
    return file.xRead(buffer, size) == size;
}

template <typename Rec>
bool readRecord(xcFile& file, Rec& rec) {
    return readExact(file, &rec, sizeof rec);
}

// Opens a file of a kind for reading and reads exactly one record of it; false when the file is
// missing or short.
template <typename Rec>
bool readWholeRecord(const char* name, int32_t kind, Rec& rec) {
    xcFile file;
    if (!file.xOpen(name, xcFile::kRead, kind)) return false;
    const bool read = readRecord(file, rec);
    file.xClose();
    return read;
}

// Logs why a scenario file was refused (level 0, so it always shows) and returns 0, the readers'
// failure result. Bytes of the text that are no printable character (names from a damaged file)
// are written as \xNN.
int refuseFile(const char* format, ...) __attribute__((format(printf, 1, 2)));

// "<base><ext>" for a name taken from a file ("SWORD" + ".ITM"); false, with a log line, when the
// base is not a plain file name (it would leave its folder, name none, or holds a byte that is no
// printable character, as a damaged file gives). `from`, when given, is the file the name was read
// from: the one the refusal names as damaged.
bool typeFileName(std::string& out, const char* base, const char* ext, const char* from = nullptr);

// True when every entry's ability code lies in 0-31 (codes index the ability tables); the entries'
// names are cut at their last byte.
bool bonusesValid(BonusRec* bonuses, int count);

// What a reader does after one record of a counted file.
enum class RecordStep { Next, Stop, Fail };

// Reads `count` records of an open file, handing each with its position in the file to
// `each(rec, index)`, which answers a RecordStep. 1 when every record was read or `each` stopped;
// 0 on a short record (logged) or when `each` failed.
template <typename Rec, typename Each>
int readRecords(xcFile& file, const char* name, uint16_t count, Each each) {
    for (uint16_t n = 0; n < count; ++n) {
        Rec rec;
        if (!readRecord(file, rec)) return refuseFile("%s record %u short", name, n);
        const RecordStep step = each(rec, n);
        if (step == RecordStep::Fail) return 0;
        if (step == RecordStep::Stop) return 1;
    }
    return 1;
}

// The same after the file's u16 count; 0 also when the count is short.
template <typename Rec, typename Each>
int readCountedRecords(xcFile& file, const char* name, Each each) {
    uint16_t count;
    if (!readExact(file, &count, sizeof count)) return refuseFile("%s count short", name);
    return readRecords<Rec>(file, name, count, each);
}

// A record with a presence percent below 100 counts only when 1d100 is at most the percent. Rolls
// the shared dice in that case only.
bool presenceKept(int16_t percent);

// Length of a text field up to its NUL or its end.
template <std::size_t N>
std::size_t fieldLength(const char (&field)[N]) {
    return strnlen(field, N);
}

template <std::size_t N>
bool fieldEmpty(const char (&field)[N]) {
    return field[0] == '\0';
}

// Cuts an unterminated text field of a record read raw from a file at its last byte.
template <std::size_t N>
void terminateField(char (&field)[N]) {
    field[N - 1] = '\0';
}
template <std::size_t N, std::size_t M>
void terminateField(char (&fields)[M][N]) {
    for (auto& field : fields) field[N - 1] = '\0';
}

// Copies the text of a field (up to its NUL) into a field of another size: cut to fit, always
// terminated, the rest zeroed.
template <std::size_t N, std::size_t M>
void copyField(char (&to)[N], const char (&from)[M]) {
    const std::size_t n = std::min(fieldLength(from), N - 1);
    std::memset(to, 0, N);
    std::memcpy(to, from, n);
}

// Copies a C string into a field: cut to fit, terminated, the rest zeroed.
template <std::size_t N>
void copyText(char (&to)[N], const char* from) {
    const std::size_t n = from ? strnlen(from, N - 1) : 0;
    std::memset(to, 0, N);
    if (n) std::memcpy(to, from, n);
}

// Texts of two fields, compared up to their NULs (exact case, or ignoring ASCII case).
template <std::size_t N, std::size_t M>
bool sameText(const char (&a)[N], const char (&b)[M]) {
    const std::size_t n = fieldLength(a);
    return n == fieldLength(b) && std::memcmp(a, b, n) == 0;
}

template <std::size_t N, std::size_t M>
bool sameTextNoCase(const char (&a)[N], const char (&b)[M]) {
    const std::size_t n = fieldLength(a);
    return n == fieldLength(b) && strncasecmp(a, b, n) == 0;
}

// A field compared with a C string.
template <std::size_t N>
bool textIs(const char (&field)[N], const char* text) {
    const std::size_t n = fieldLength(field);
    return std::strlen(text) == n && std::memcmp(field, text, n) == 0;
}

template <std::size_t N>
bool textIsNoCase(const char (&field)[N], const char* text) {
    const std::size_t n = fieldLength(field);
    return std::strlen(text) == n && strncasecmp(field, text, n) == 0;
}

// A field as a C string of its own (for file names built with "%s").
template <std::size_t N>
struct FieldText {
    char sz[N + 1];
    explicit FieldText(const char (&field)[N]) {
        std::memcpy(sz, field, N);
        sz[N] = '\0';
    }
    const char* c_str() const { return sz; }
};
