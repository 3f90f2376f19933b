// The readable source files of data/: records of "key = value" lines under "[kind id]" headers.
//
//     # a comment
//     [army VLSPEAR]
//     name = Spearmen
//     strength = 3
//
// Every problem is printed as "file:line: what" and makes the reader's ok() false, so a step can
// read a whole record and report every bad field at once.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace dv3data {

struct SourceField {
    std::string key;
    std::string value;
    int nLine = 0;
};

struct SourceRecord {
    std::string kind; // first word of the header
    std::string id;   // rest of the header, may be empty
    int nLine = 0;
    std::vector<SourceField> fields;
};

struct SourceFile {
    std::string name; // as shown in messages: the path it was read from
    std::vector<SourceRecord> records;
};

// Prints "dv3-data: <where>:<line>: <text>" (line 0 leaves the line out).
void reportSourceError(const std::string& where, int line, const std::string& text);

// The name messages give a source file or folder: the path it is read from, so a --source folder
// elsewhere is named as it is.
std::string sourceName(const std::filesystem::path& path);

// Reads a source file of the data folder `root`; false after printing what is wrong.
bool readSourceFile(const std::filesystem::path& root, const std::filesystem::path& file, SourceFile& out);
// Every "*.txt" file of a folder of data/, in name order so the output never depends on the order
// the file system lists them in.
bool readSourceFolder(const std::filesystem::path& root, const std::filesystem::path& folder,
                      std::vector<SourceFile>& out);

// A game text from UTF-8: the game's character set is Windows-1252. False for bytes that are not
// UTF-8 or characters the game cannot show.
bool gameTextFromUtf8(const std::string& utf8, std::string& out);

// Words of a value split at commas (trimmed; empty items kept so positions count).
std::vector<std::string> splitList(const std::string& value);
// Words of a value split at blanks.
std::vector<std::string> splitWords(const std::string& value);

// Typed access to the fields of one record. Each key may be read once; finish() reports keys the
// record holds but nobody read (usually a misspelt key) and duplicate keys.
class FieldReader {
public:
    FieldReader(const SourceFile& file, const SourceRecord& record);

    bool has(const char* key) const;
    // The raw value and its line; empty and the record's line when missing (an error when required).
    std::string value(const char* key, bool required = true);
    int lineOf(const char* key) const;

    // A text into a fixed NUL-terminated field of `size` bytes; too long is an error, never cut.
    void text(const char* key, char* field, size_t size, bool required);
    template <size_t N>
    void text(const char* key, char (&field)[N], bool required = true) {
        text(key, field, N, required);
    }
    // A comma list of texts into consecutive fields of `size` bytes each, at most `count` of them.
    void textList(const char* key, char* fields, size_t size, size_t count, bool required);
    template <size_t Count, size_t N>
    void textList(const char* key, char (&fields)[Count][N], bool required = true) {
        textList(key, &fields[0][0], N, Count, required);
    }

    // A whole number in [min, max]; `fallback` when missing and not required.
    long number(const char* key, long min, long max, bool required = true, long fallback = 0);
    template <typename T>
    void number(const char* key, T& out, long min, long max, bool required = true) {
        out = static_cast<T>(number(key, min, max, required, static_cast<long>(out)));
    }
    // A comma list of whole numbers in [min, max]; exactly `count` when `exact`, else up to it.
    std::vector<long> numbers(const char* key, size_t count, long min, long max, bool exact = true,
                              bool required = true);
    // "yes" or "no".
    bool flag(const char* key, bool required = false, bool fallback = false);
    // One of `names` (case-insensitive); its position, or `fallback` when missing and not required.
    int choice(const char* key, const std::vector<std::string>& names, bool required = true,
               int fallback = 0);

    // Reports a problem at a key's line (or the record's line when the key is missing).
    void fail(const char* key, const std::string& text);
    void failRecord(const std::string& text);

    // Reports unread keys; true when nothing went wrong in this record.
    bool finish();
    bool ok() const { return bOk; }
    const SourceRecord& record() const { return rec; }
    const SourceFile& file() const { return src; }

private:
    const SourceField* find(const char* key) const;

    const SourceFile& src;
    const SourceRecord& rec;
    std::vector<bool> bRead;
    bool bOk = true;
};

} // namespace dv3data

namespace dv3data {

struct DataContext;

// Calls `read` for every [kind ID] record of the "*.txt" files of data/<folder>/ in order; other
// record kinds and an ID given twice are errors. True when every record read well.
bool forEachSourceRecord(const DataContext& ctx, const char* folder, const char* kind,
                         const std::function<bool(const SourceFile&, const SourceRecord&)>& read);

} // namespace dv3data
