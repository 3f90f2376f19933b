/*
 * Reads the text form of a piece into a Score. parseScore goes through the lines once, storing the
 * header values and collecting each part's notes as tokens, and only then has ScoreReader play the
 * tokens part by part. Playing moves a Cursor along in ticks and appends notes to the part.
 * Mistakes are reported with their line and remembered in the one reader that all steps share, so
 * a single text can yield several messages before the call returns false.
 */
#include "tools/data/music_score.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "tools/data/source_parser.h"

namespace dv3data {
namespace {

// Semitones above C, indexed by the letter's distance from 'a'.
constexpr int kPitchClass[] = {9, 11, 0, 2, 4, 5, 7}; // a b c d e f g

// The running state of one part. Length and velocity hold until changed, so in "c4:2 e4" both
// notes last two quarters.
struct Cursor {
    uint32_t tick = 0;
    uint32_t length = kScoreTicks;
    uint8_t velocity = 90;
};

// The line is kept because notes are played only after the whole text is read, when an error could
// no longer be placed otherwise.
struct Token {
    std::string text;
    int line;
};

class ScoreReader {
public:
    ScoreReader(const std::string& where) : sWhere(where) {}

    // Once cleared, bOk is never set again, so one failure decides the result of the whole parse.
    void fail(int line, const std::string& text) {
        reportSourceError(sWhere, line, text);
        bOk = false;
    }
    bool ok() const { return bOk; }

    // The notes of one part, from its tokens.
    void play(const std::vector<Token>& tokens, size_t begin, size_t end, ScorePart& part, Cursor& at,
              int octave) {
        for (size_t i = begin; i < end && bOk; ++i) {
            const Token& t = tokens[i];
            if (t.text == "(") {
                // Finds the ')' that belongs to this '(' by counting depth. In "( a3 ( b3 )*2 c4
                // )*3" the ")*2" only brings depth from 2 to 1, and ")*3" ends the search.
                size_t close = i + 1;
                for (int depth = 1; close < end; ++close) {
                    if (tokens[close].text == "(") ++depth;
                    if (tokens[close].text.front() == ')' && --depth == 0) break;
                }
                if (close >= end) return fail(t.line, "a '(' without its ')*N'");
                const std::string& tail = tokens[close].text;
                int times = 0;
                // Three characters are the least that can hold ')', '*' and a digit; the size is
                // tested first so that tail[1] exists.
                if (tail.size() < 3 || tail[1] != '*' || !number(tail.substr(2), times) || times < 1 ||
                    times > 64)
                    return fail(tokens[close].line, "a repeat ends with ')*N', N from 1 to 64");
                // Each pass goes on from the same cursor, so the copies follow one another in
                // time, and a length or velocity set inside the group still holds after it.
                for (int n = 0; n < times; ++n) play(tokens, i + 1, close, part, at, octave);
                // The loop's own step then passes the ')' token, which would otherwise be taken
                // for a stray one.
                i = close;
            } else if (t.text.front() == ')') {
                return fail(t.line, "a ')' without its '('");
            } else {
                event(t, part, at, octave);
            }
        }
    }

private:
    // Digits only, so signs and blanks are refused. Six digits at most keep the sum within an int.
    static bool number(const std::string& s, int& out) {
        if (s.empty() || s.size() > 6) return false;
        out = 0;
        for (char c : s) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
            out = out * 10 + (c - '0');
        }
        return true;
    }

    // "N" or "N/M" quarter notes, as ticks.
    bool length(const std::string& s, uint32_t& ticks) {
        // Without a slash, substr takes the whole string and m stays 1.
        const size_t slash = s.find('/');
        int n = 0, m = 1;
        if (!number(s.substr(0, slash), n) ||
            (slash != std::string::npos && !number(s.substr(slash + 1), m)) || n < 1 || m < 1 ||
            (kScoreTicks * n) % m != 0 || n / m > 64)
            return false;
        // Exact, since lengths that do not come to whole ticks were refused above; rounding would
        // let parts drift from one another. "1/2" is half of kScoreTicks.
        ticks = kScoreTicks * static_cast<uint32_t>(n) / static_cast<uint32_t>(m);
        return true;
    }

    // A note name ("c#4", "bb3") or key number ("n38") as a MIDI key.
    static bool key(const std::string& s, int& out) {
        // No note name starts with 'n', so the two forms cannot be confused.
        if (s.size() >= 2 && s[0] == 'n') return number(s.substr(1), out) && out <= 127;
        if (s.size() < 2 || s[0] < 'a' || s[0] > 'g') return false;
        int pitch = kPitchClass[s[0] - 'a'];
        size_t at = 1;
        // The first 'b' of "bb3" is the note and the second the flat: 11 - 1 = 10, and 12 * 4 + 10
        // gives key 58. A pitch may leave its octave, so "cb4" is 59, the same key as "b3".
        if (s[at] == '#' || s[at] == 'b') pitch += s[at++] == '#' ? 1 : -1;
        int octave = 0;
        // Exactly one octave digit must remain.
        if (at + 1 != s.size() || !number(s.substr(at), octave)) return false;
        out = 12 * (octave + 1) + pitch;
        // "g9" is 127, the highest key; "g#9" is refused.
        return out >= 0 && out <= 127;
    }

    // An upper-case chord name as its keys, the root in the octave.
    static bool chord(const std::string& s, int octave, std::vector<int>& keys) {
        if (s.empty() || s[0] < 'A' || s[0] > 'G') return false;
        int root = kPitchClass[s[0] - 'A'];
        size_t at = 1;
        if (at < s.size() && (s[at] == '#' || s[at] == 'b')) root += s[at++] == '#' ? 1 : -1;
        // Semitones above the root, in rising order; the range test below relies on that order.
        static const std::pair<const char*, std::vector<int>> kKinds[] = {
            {"", {0, 4, 7}},       {"m", {0, 3, 7}},        {"7", {0, 4, 7, 10}},
            {"m7", {0, 3, 7, 10}}, {"maj7", {0, 4, 7, 11}}, {"dim", {0, 3, 6}},
            {"aug", {0, 4, 8}},    {"sus4", {0, 5, 7}},     {"sus2", {0, 2, 7}},
        };
        for (const auto& [name, intervals] : kKinds) {
            // The whole rest of the name must match, so "m7" is not caught by "m".
            if (s.substr(at) != name) continue;
            keys.clear();
            // "Am" in octave 3 has root 9 and gives 57, 60 and 64.
            for (int i : intervals) keys.push_back(12 * (octave + 1) + root + i);
            return keys.back() <= 127 && keys.front() >= 0;
        }
        return false;
    }

    // Handles one token. A bar line or a velocity takes no time; the others may carry a length
    // after a colon and move the cursor on.
    void event(const Token& t, ScorePart& part, Cursor& at, int octave) {
        std::string s = t.text;
        if (s == "|") return;
        if (s.size() > 1 && s[0] == 'v' && std::isdigit(static_cast<unsigned char>(s[1]))) {
            int v = 0;
            if (!number(s.substr(1), v) || v < 1 || v > 127) return fail(t.line, "a velocity is v1 to v127");
            at.velocity = static_cast<uint8_t>(v);
            return;
        }
        // The new length goes straight into the cursor, so it also serves the tokens that follow.
        // A refused length leaves the old one in place.
        const size_t colon = s.rfind(':');
        if (colon != std::string::npos) {
            if (!length(s.substr(colon + 1), at.length))
                return fail(t.line, "'" + s + "': a length is N or N/M quarter notes, at most 64");
            s = s.substr(0, colon);
        }
        std::vector<int> keys;
        // A rest leaves keys empty: no note is added below, but the time still passes.
        if (s == "r") {
        } else if (s.size() > 2 && s.front() == '[' && s.back() == ']') {
            std::istringstream words(s.substr(1, s.size() - 2));
            for (std::string w; words >> w;) {
                int k = 0;
                if (!key(w, k)) return fail(t.line, "'" + w + "' is no note");
                keys.push_back(k);
            }
        } else if (int k = 0; key(s, k)) {
            // Notes are lower case and chords upper case, so "b3" and "B" stay apart.
            keys.push_back(k);
        } else if (!chord(s, octave, keys)) {
            return fail(t.line, "'" + t.text + "' is no note, rest, chord or velocity");
        }
        // A short gap before the next note, so a repeated key is heard again.
        const uint32_t sounding = at.length > 40 ? at.length - 20 : at.length;
        // Keys of one token share a tick and sound together. The cursor then moves by the full
        // length, not the shortened one, so the gap does not alter the timing.
        for (int k : keys) part.notes.push_back({at.tick, sounding, static_cast<uint8_t>(k), at.velocity});
        at.tick += at.length;
        // The limit is 3840 quarter notes. It also halts nested repeats, whose counts multiply.
        if (at.tick > 64u * 60u * kScoreTicks) fail(t.line, "the part runs longer than the compiler takes");
    }

    std::string sWhere;
    bool bOk = true;
};

// The tokens of a line of notes: "(", ")*N", "[...]:d" and blank-separated words.
void tokenize(const std::string& line, int number, std::vector<Token>& out) {
    // "(c4 e4)*2" gives "(", "c4", "e4" and ")*2". Each token has at least one character, which
    // play relies on when it looks at front().
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        size_t end = i + 1;
        if (c == '(') {
        } else if (c == '[') {
            // Blanks inside the brackets belong to the token, and so does a length after them.
            // With no ']' the rest of the line is taken, and event then refuses it.
            end = line.find(']', i);
            end = end == std::string::npos ? line.size() : end + 1;
            while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end])) &&
                   line[end] != '(' && line[end] != ')')
                ++end;
        } else {
            while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end])) &&
                   line[end] != '(' && line[end] != '[' && (c == ')' || line[end] != ')'))
                ++end;
        }
        out.push_back({line.substr(i, end - i), number});
        i = end;
    }
}

// A part while its lines are still being gathered. The octave places chord names only, as notes
// carry their own.
struct PendingPart {
    ScorePart part;
    int octave = 3;
    std::vector<Token> tokens;
    int line = 0;
};

// Returns false only when the name is missing or the channels have run out. A bad attribute is
// reported, but the part is kept so that its notes have a place to go.
bool partHeader(ScoreReader& reader, const std::string& rest, int line, PendingPart& p,
                uint8_t& nextChannel) {
    std::istringstream words(rest);
    if (!(words >> p.part.name)) {
        reader.fail(line, "a part needs a name");
        return false;
    }
    p.line = line;
    bool channelGiven = false;
    for (std::string w; words >> w;) {
        const size_t eq = w.find('=');
        // A word without '=' gets an empty key, which matches no attribute and is reported as
        // unknown.
        const std::string key = w.substr(0, eq == std::string::npos ? 0 : eq);
        // Every range below starts at 0 or more, so -1 stands for a missing or unreadable number
        // and fails its range test.
        long v = -1;
        try {
            v = eq == std::string::npos ? -1 : std::stol(w.substr(eq + 1));
        } catch (...) {
            v = -1;
        }
        const struct {
            const char* name;
            long min, max;
        } kAttrs[] = {
            {"program", 0, 127}, {"volume", 0, 127}, {"pan", 0, 127}, {"octave", 0, 8}, {"channel", 1, 16}};
        bool known = false;
        for (const auto& a : kAttrs) {
            if (key != a.name) continue;
            known = true;
            if (v < a.min || v > a.max) {
                reader.fail(line, std::string(a.name) + " is a number from " + std::to_string(a.min) +
                                      " to " + std::to_string(a.max));
                break;
            }
            const auto b = static_cast<uint8_t>(v);
            if (key == "program") p.part.program = b;
            if (key == "volume") p.part.volume = b;
            if (key == "pan") p.part.pan = b;
            if (key == "octave") p.octave = b;
            if (key == "channel") {
                // Channels are written 1 to 16 in the text and kept as 0 to 15.
                p.part.channel = static_cast<uint8_t>(b - 1);
                channelGiven = true;
            }
        }
        if (!known) reader.fail(line, "'" + w + "': a part takes program, volume, pan, octave and channel");
    }
    if (!channelGiven) {
        if (nextChannel == 9) ++nextChannel; // the drum kit's channel is chosen, never given out
        // Fifteen parts can be given a channel this way: 0 to 8, then 10 to 15.
        if (nextChannel > 15) {
            reader.fail(line, "more parts than MIDI channels");
            return false;
        }
        p.part.channel = nextChannel++;
    }
    return true;
}

} // namespace

bool parseScore(const std::string& text, const std::string& where, Score& out) {
    ScoreReader reader(where);
    // Clears what the caller passed in; header lines that are absent keep the defaults of Score.
    out = Score{};
    std::vector<PendingPart> parts;
    uint8_t nextChannel = 0;
    std::istringstream lines(text);
    int n = 0;
    for (std::string line; std::getline(lines, line);) {
        ++n;
        if (const size_t hash = line.find('#');
            hash != std::string::npos && (hash == 0 || line[hash - 1] == ' '))
            line.erase(hash); // "c#4" keeps its sharp
        std::istringstream words(line);
        std::string first;
        if (!(words >> first)) continue;
        std::string rest;
        std::getline(words, rest);
        // Accepts a number with nothing but blanks after it, so "120 x" is refused. On failure the
        // caller leaves the field of out as it was.
        auto whole = [&](long min, long max, long& v) {
            try {
                size_t used = 0;
                v = std::stol(rest, &used);
                if (rest.find_first_not_of(" \t", used) == std::string::npos && v >= min && v <= max)
                    return true;
            } catch (...) {
            }
            reader.fail(n, first + " is a number from " + std::to_string(min) + " to " + std::to_string(max));
            return false;
        };
        long v = 0;
        if (first == "piece:") {
            std::istringstream name(rest);
            name >> out.piece;
            if (out.piece.empty() || out.piece.size() > 8)
                reader.fail(n, "a piece's name has 1 to 8 characters");
        } else if (first == "tempo:") {
            if (whole(20, 300, v)) out.tempo = static_cast<uint32_t>(v);
        } else if (first == "track:") {
            if (whole(0, 99, v)) out.track = static_cast<int>(v);
        } else if (first == "seconds:") {
            if (whole(1, 120, v)) out.seconds = static_cast<int>(v);
        } else if (first == "part:") {
            parts.emplace_back();
            // A refused part is dropped at once, so it is neither played nor added to the score.
            if (!partHeader(reader, rest, n, parts.back(), nextChannel)) parts.pop_back();
        } else if (parts.empty()) {
            reader.fail(n, "notes before the first part");
        } else {
            // The whole line is passed, not rest, because its first word is already a note.
            tokenize(line, n, parts.back().tokens);
        }
    }
    if (out.piece.empty()) reader.fail(0, "no 'piece:' line");
    if (parts.empty()) reader.fail(0, "no part");
    uint32_t end = 0;
    for (PendingPart& p : parts) {
        // A fresh cursor for each part: all start at tick 0, with no length or velocity carried
        // over.
        Cursor at;
        reader.play(p.tokens, 0, p.tokens.size(), p.part, at, p.octave);
        if (p.tokens.empty()) reader.fail(p.line, "the part '" + p.part.name + "' has no notes");
        // The parts of a piece end together: a part that runs short or long is a slip of the pen.
        if (&p != &parts.front() && at.tick != end)
            reader.fail(p.line, "the part '" + p.part.name + "' lasts " + std::to_string(at.tick) +
                                    " ticks, the first " + std::to_string(end));
        // The first part sets the length that later ones are measured against.
        if (&p == &parts.front()) end = at.tick;
        // Moved last, since the messages above still use the part's name.
        out.parts.push_back(std::move(p.part));
    }
    return reader.ok();
}

bool readScoreFile(const std::filesystem::path& file, Score& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        reportSourceError(sourceName(file), 0, "cannot be read");
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseScore(text.str(), sourceName(file), out);
}

} // namespace dv3data
