// The music's readable sources (data/music/*.txt), one piece each:
//
//     # what the piece is for
//     piece: M01              the MIDI file's name (FX\M01.MID)
//     tempo: 96               quarter notes a minute
//     track: 2                the music disc's track it is rendered to (0: none)
//     seconds: 30             the longest the rendered track runs
//     part: melody program=73 volume=100 pan=64 octave=3 channel=1
//       e5:1 g5 a5:2 | (c5:1/2 d5 e5 f5)*2 r:1 v70 [c4 e4 g4]:2 Am:4 F C G7
//
// Each part is one MIDI channel (1 to 16; 10 plays the drum kit, `channel` chooses it, else the
// parts take 1, 2, ... leaving out 10) with a General MIDI program (0 to 127). Its notes follow on
// the lines below it: a name a-g with # or b and an octave (c4 is middle C), `n38` a key by number,
// `r` a rest, `[...]` notes sounding together, an upper-case chord (C, Am, F#m, G7, Bbmaj7, Bdim,
// Dsus4) in the part's octave, `vNN` the velocity of the notes after it, `( ... )*N` a repeat and
// `|` a bar line for the reader. `:N` or `:N/M` after a note gives its length in quarter notes; a
// note without one keeps the length of the one before.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace dv3data {

struct ScoreNote {
    uint32_t tick;   // start, in kScoreTicks a quarter note
    uint32_t length; // ticks
    uint8_t key;
    uint8_t velocity;
};

struct ScorePart {
    std::string name;
    uint8_t channel = 0; // 0 .. 15
    uint8_t program = 0;
    uint8_t volume = 100;
    uint8_t pan = 64;
    std::vector<ScoreNote> notes;
};

struct Score {
    std::string piece;
    uint32_t tempo = 120;
    int track = 0;
    int seconds = 30;
    std::vector<ScorePart> parts;
};

inline constexpr uint32_t kScoreTicks = 480;

// Reads a piece; false after printing "file:line: what" for each problem.
bool parseScore(const std::string& text, const std::string& where, Score& out);
bool readScoreFile(const std::filesystem::path& file, Score& out);

} // namespace dv3data
