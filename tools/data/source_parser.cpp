/*
 * Text files become records of key and value strings, and a reader object then turns those strings
 * into checked numbers, choices and fixed-size texts. forEachSourceRecord() drives this: it reads
 * a whole folder in name order, refuses wrong kinds and repeated ids, and hands each remaining
 * record to a callback. Errors are printed where they are found and remembered in a flag while
 * work goes on, so one run shows many of them. A FieldReader marks the fields it was asked for, so
 * finish() belongs after the last read, when an unmarked field means an unknown key.
 */
#include "tools/data/source_parser.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include "tools/data/data_step.h"

namespace dv3data {

namespace {

// A string of blanks alone gives an empty one, as b runs up to e. The casts here and below matter
// because the character functions are undefined for negative values, which bytes above 0x7F can be
// in a plain char.
std::string trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

bool equalNoCase(const std::string& a, const std::string& b) {
    // The sizes are compared first because std::equal reads as many characters of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Windows-1252 bytes 0x80-0x9F and the characters they stand for (0 where the byte is unused).
constexpr uint16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The byte for a Unicode character, or -1 when the set has none. Code points 0x80-0x9F do not map
// to themselves; those bytes are reached only through the table, as with 0x2019, entry 18, which
// gives 0x92.
int cp1252Byte(uint32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] && kCp1252High[i] == cp) return 0x80 + i;
    return -1;
}

} // namespace

void reportSourceError(const std::string& where, int line, const std::string& text) {
    if (line > 0)
        std::fprintf(stderr, "dv3-data: %s:%d: %s\n", where.c_str(), line, text.c_str());
    else
        std::fprintf(stderr, "dv3-data: %s: %s\n", where.c_str(), text.c_str());
}

// After a failure `out` may hold the part converted so far, so use it only when the result is
// true.
bool gameTextFromUtf8(const std::string& utf8, std::string& out) {
    out.clear();
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        uint32_t cp = 0;
        size_t len = 1;
        // The first byte tells the length of the sequence and holds the top bits of the character.
        // For C3 A9 it gives 3 and length 2; the next byte adds six bits, (3 << 6) | 0x29 = 0xE9.
        if (c < 0x80)
            cp = c;
        else if ((c & 0xE0) == 0xC0)
            cp = c & 0x1F, len = 2;
        else if ((c & 0xF0) == 0xE0)
            cp = c & 0x0F, len = 3;
        else if ((c & 0xF8) == 0xF0)
            cp = c & 0x07, len = 4;
        else
            return false;
        // A sequence cut off by the end of the string is refused before the loop could read past
        // it.
        if (i + len > utf8.size()) return false;
        for (size_t k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(utf8[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        const int b = cp1252Byte(cp);
        // Besides characters outside the set (-1), this refuses control characters other than the
        // tab, and the zero byte, which would end the text early in a NUL-terminated field.
        if (b <= 0 || (b < 0x20 && b != '\t')) return false;
        out.push_back(static_cast<char>(b));
        i += len;
    }
    return true;
}

std::vector<std::string> splitList(const std::string& value) {
    std::vector<std::string> items;
    // A blank value is a list of no items, not of one empty item.
    if (trim(value).empty()) return items;
    std::string item;
    std::istringstream in(value);
    while (std::getline(in, item, ',')) items.push_back(trim(item));
    // getline gives nothing after a final comma, so the empty last item is added by hand: "a,b,"
    // has three items.
    if (!value.empty() && value.back() == ',') items.emplace_back();
    return items;
}

std::vector<std::string> splitWords(const std::string& value) {
    std::vector<std::string> words;
    std::istringstream in(value);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

std::string sourceName(const std::filesystem::path& path) {
    // This works on the text of the path alone, without asking the file system, and writes forward
    // slashes on every platform.
    return path.lexically_normal().generic_string();
}

bool readSourceFile(const std::filesystem::path& /*root*/, const std::filesystem::path& file,
                    SourceFile& out) {
    out = SourceFile{};
    out.name = sourceName(file);
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        reportSourceError(out.name, 0, "cannot be read");
        return false;
    }
    bool ok = true;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string t = trim(line);
        // '#' starts a comment only at the beginning of a line; later in a line it is part of the
        // value.
        if (t.empty() || t[0] == '#') continue;
        if (t[0] == '[') {
            // This also catches a lone "[", so the line has at least two characters when both
            // brackets are cut off below.
            if (t.back() != ']') {
                reportSourceError(out.name, n, "a record header ends with ']'");
                ok = false;
                continue;
            }
            const std::string inner = trim(t.substr(1, t.size() - 2));
            SourceRecord rec;
            // The first blank parts kind from id: "army VLSPEAR" gives "army" and "VLSPEAR".
            // Without a blank the whole text is the kind and the id stays empty.
            const size_t sp = inner.find_first_of(" \t");
            rec.kind = inner.substr(0, sp);
            rec.id = sp == std::string::npos ? std::string() : trim(inner.substr(sp));
            rec.nLine = n;
            if (rec.kind.empty()) {
                reportSourceError(out.name, n, "a record header names its kind");
                ok = false;
            }
            // A header without a kind is stored too, so that the fields under it do not land in
            // the record before.
            out.records.push_back(std::move(rec));
            continue;
        }
        const size_t eq = t.find('=');
        // The line is trimmed, so an '=' in first place means there is no key. Only the first '='
        // splits, and a value may contain more of them. Nothing after it is fine: the field exists
        // with an empty value.
        if (eq == std::string::npos || eq == 0) {
            reportSourceError(out.name, n, "expected 'key = value'");
            ok = false;
            continue;
        }
        if (out.records.empty()) {
            reportSourceError(out.name, n, "a field before the first [record] header");
            ok = false;
            continue;
        }
        out.records.back().fields.push_back({trim(t.substr(0, eq)), trim(t.substr(eq + 1)), n});
    }
    return ok;
}

bool readSourceFolder(const std::filesystem::path& root, const std::filesystem::path& folder,
                      std::vector<SourceFile>& out) {
    out.clear();
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".txt") files.push_back(entry.path());
    // With an error code the iterator does not throw when the folder cannot be opened; the loop
    // then runs zero times, and the failure shows only here.
    if (ec) {
        reportSourceError(sourceName(folder), 0, "cannot be listed: " + ec.message());
        return false;
    }
    std::sort(files.begin(), files.end());
    bool ok = true;
    for (const auto& f : files) {
        out.emplace_back();
        // The call stands before `&& ok` so that the remaining files are still read and reported
        // after one has failed.
        ok = readSourceFile(root, f, out.back()) && ok;
    }
    return ok;
}

// The reader keeps references to the file and the record, so both must outlive it. bRead runs
// parallel to the record's fields, by position.
FieldReader::FieldReader(const SourceFile& file, const SourceRecord& record)
    : src(file), rec(record), bRead(record.fields.size(), false) {}

// With duplicate keys the first one counts, as in value(), so a message points to the line whose
// value is used.
const SourceField* FieldReader::find(const char* key) const {
    for (const auto& f : rec.fields)
        if (equalNoCase(f.key, key)) return &f;
    return nullptr;
}

bool FieldReader::has(const char* key) const {
    return find(key) != nullptr;
}

int FieldReader::lineOf(const char* key) const {
    const SourceField* f = find(key);
    return f ? f->nLine : rec.nLine;
}

void FieldReader::fail(const char* key, const std::string& text) {
    reportSourceError(src.name, lineOf(key), text);
    bOk = false;
}

void FieldReader::failRecord(const std::string& text) {
    reportSourceError(src.name, rec.nLine, text);
    bOk = false;
}

// This is the one place that marks fields as read, so every typed reader goes through it. A key
// with an empty value counts as present, even when it is required.
std::string FieldReader::value(const char* key, bool required) {
    const SourceField* first = nullptr;
    for (size_t i = 0; i < rec.fields.size(); ++i)
        if (equalNoCase(rec.fields[i].key, key)) {
            bRead[i] = true; // a second copy is reported by finish() as given twice
            if (!first) first = &rec.fields[i];
        }
    if (first) return first->value;
    if (required) failRecord("[" + rec.kind + (rec.id.empty() ? "" : " " + rec.id) + "] needs '" + key + "'");
    return std::string();
}

void FieldReader::text(const char* key, char* field, size_t size, bool required) {
    const std::string v = value(key, required);
    std::string game;
    if (!gameTextFromUtf8(v, game)) {
        fail(key, std::string("'") + key + "' holds characters the game cannot show");
        return;
    }
    // The terminator needs a byte of its own: a field of 8 holds 7 characters. On either error the
    // field keeps its old contents.
    if (game.size() + 1 > size) {
        fail(key, std::string("'") + key + "' is " + std::to_string(game.size()) + " characters; at most " +
                      std::to_string(size - 1) + " fit");
        return;
    }
    // Clearing the whole field first leaves no old bytes behind a shorter text. A missing key
    // gives an empty text, so the field ends up all zero.
    std::memset(field, 0, size);
    std::memcpy(field, game.c_str(), game.size() + 1);
}

void FieldReader::textList(const char* key, char* fields, size_t size, size_t count, bool required) {
    const std::vector<std::string> items = splitList(value(key, required));
    if (items.size() > count) {
        fail(key, std::string("'") + key + "' lists " + std::to_string(items.size()) + " names; at most " +
                      std::to_string(count));
        return;
    }
    std::memset(fields, 0, size * count);
    // Item i goes to slot i, so an empty item leaves its slot blank: "A,,C" fills slots 0 and 2. A
    // bad item is reported, its slot stays zero, and the rest are still read.
    for (size_t i = 0; i < items.size(); ++i) {
        std::string game;
        if (!gameTextFromUtf8(items[i], game) || game.size() + 1 > size) {
            fail(key,
                 "'" + items[i] + "' does not fit a field of " + std::to_string(size - 1) + " characters");
            continue;
        }
        std::memcpy(fields + i * size, game.c_str(), game.size() + 1);
    }
}

// All failures return `fallback`. The template form passes the present value of its target there,
// so a missing or bad field leaves the target as it was.
long FieldReader::number(const char* key, long min, long max, bool required, long fallback) {
    if (!has(key)) {
        // The result is not needed; the call reports the missing key if it is required.
        value(key, required);
        return fallback;
    }
    const std::string v = value(key);
    char* end = nullptr;
    const long n = std::strtol(v.c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so "12x" leaves `end` on the x. An empty
    // value leaves it on the terminator and needs its own test.
    if (v.empty() || *end != '\0') {
        fail(key, std::string("'") + key + "' is not a whole number: '" + v + "'");
        return fallback;
    }
    if (n < min || n > max) {
        fail(key, std::string("'") + key + "' is " + v + "; it must lie in " + std::to_string(min) + ".." +
                      std::to_string(max));
        return fallback;
    }
    return n;
}

// A missing key, a wrong count or a bad item gives an empty list, never a partly filled one, so
// callers can go by the size.
std::vector<long> FieldReader::numbers(const char* key, size_t count, long min, long max, bool exact,
                                       bool required) {
    std::vector<long> out;
    if (!has(key)) {
        value(key, required);
        return out;
    }
    const std::vector<std::string> items = splitList(value(key));
    if (exact ? items.size() != count : items.size() > count) {
        fail(key, std::string("'") + key + "' needs " + (exact ? "" : "at most ") + std::to_string(count) +
                      " numbers, not " + std::to_string(items.size()));
        return out;
    }
    for (const auto& item : items) {
        char* end = nullptr;
        const long n = std::strtol(item.c_str(), &end, 10);
        if (item.empty() || *end != '\0' || n < min || n > max) {
            fail(key, "'" + item + "' in '" + key + "' is not a whole number in " + std::to_string(min) +
                          ".." + std::to_string(max));
            return {};
        }
        out.push_back(n);
    }
    return out;
}

bool FieldReader::flag(const char* key, bool required, bool fallback) {
    if (!has(key)) {
        value(key, required);
        return fallback;
    }
    // The position in this list is the answer, so "no" must stay first. For another word choice()
    // reports the error and returns 0, which reads as no.
    const int c = choice(key, {"no", "yes"});
    return c == 1;
}

int FieldReader::choice(const char* key, const std::vector<std::string>& names, bool required, int fallback) {
    if (!has(key)) {
        value(key, required);
        return fallback;
    }
    const std::string v = value(key);
    for (size_t i = 0; i < names.size(); ++i)
        if (equalNoCase(names[i], v)) return static_cast<int>(i);
    std::string all;
    for (const auto& n : names) all += (all.empty() ? "" : ", ") + n;
    fail(key, std::string("'") + key + "' is '" + v + "'; one of: " + all);
    return fallback;
}

bool FieldReader::finish() {
    for (size_t i = 0; i < rec.fields.size(); ++i) {
        // Each field is compared with those before it, so the message names the line of the later
        // copy.
        for (size_t j = 0; j < i; ++j)
            if (equalNoCase(rec.fields[i].key, rec.fields[j].key)) {
                reportSourceError(src.name, rec.fields[i].nLine,
                                  "'" + rec.fields[i].key + "' is given twice");
                bOk = false;
            }
        if (!bRead[i]) {
            reportSourceError(src.name, rec.fields[i].nLine,
                              "unknown key '" + rec.fields[i].key + "' in [" + rec.kind + "]");
            bOk = false;
        }
    }
    return bOk;
}

bool forEachSourceRecord(const DataContext& ctx, const char* folder, const char* kind,
                         const std::function<bool(const SourceFile&, const SourceRecord&)>& read) {
    std::vector<SourceFile> files;
    bool ok = readSourceFolder(ctx.source, ctx.source / folder, files);
    // One set serves all files of the folder, so an id may not return in another file either. Two
    // records with an empty id clash as well.
    std::set<std::string> seen;
    for (const auto& file : files)
        for (const auto& r : file.records) {
            // Kinds must match in case, unlike keys. A record of the wrong kind does not enter its
            // id in the set.
            if (r.kind != kind) {
                reportSourceError(file.name, r.nLine,
                                  "unknown record [" + r.kind + "]; expected [" + kind + "]");
                ok = false;
            } else if (!seen.insert(r.id).second) {
                reportSourceError(file.name, r.nLine, std::string(kind) + " " + r.id + " is defined twice");
                ok = false;
            } else {
                // Only the first record with an id reaches the callback, and it runs even when
                // something failed earlier.
                ok = read(file, r) && ok;
            }
        }
    return ok;
}

} // namespace dv3data
