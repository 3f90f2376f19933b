// The music: each piece of data/music/*.txt compiled to FX\<piece>.MID, and, when the compiler is
// given a disc folder, rendered through the synthesiser, mastered (tools/data/track_mastering.h) and
// written to that disc's track file TRACKnn.OGG. A track is rendered again only when what it is made
// from changed: the piece's MIDI bytes, the soundfont, the length and the mastering, whose digest
// TRACKnn.KEY beside it keeps.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <system_error>

#include "platform/disc_tracks.h"
#include "platform/midi_synth.h"
#include "platform/music_output.h"
#include "platform/sound_file.h"
#include "tools/data/data_step.h"
#include "tools/data/game_output.h"
#include "tools/data/midi_writer.h"
#include "tools/data/music_score.h"
#include "tools/data/source_parser.h"
#include "tools/data/track_mastering.h"
#include "world/file_folders.h"

namespace dv3data {
namespace {

namespace fs = std::filesystem;

constexpr double kLoopQuietMax = 0.3;   // seconds below the quiet level at both ends together
constexpr double kLoudnessSpread = 1.0; // dB either side of the tracks' loudness

bool readScores(const DataContext& ctx, std::vector<Score>& scores) {
    const fs::path folder = ctx.source / "music";
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".txt") files.push_back(entry.path());
    if (ec) {
        reportSourceError(sourceName(folder), 0, "cannot be read");
        return false;
    }
    std::sort(files.begin(), files.end());
    bool ok = true;
    std::map<std::string, std::string> pieces;
    std::map<int, std::string> tracks;
    for (const fs::path& file : files) {
        Score score;
        if (!readScoreFile(file, score)) {
            ok = false;
            continue;
        }
        const std::string name = sourceName(file);
        if (!pieces.emplace(score.piece, name).second) {
            reportSourceError(name, 0, "the piece " + score.piece + " is also " + pieces[score.piece]);
            ok = false;
        }
        if (score.track == 1) {
            reportSourceError(name, 0, "track 1 is the disc's data track");
            ok = false;
        } else if (score.track && !tracks.emplace(score.track, name).second) {
            reportSourceError(name, 0,
                              "track " + std::to_string(score.track) + " is also " + tracks[score.track]);
            ok = false;
        }
        scores.push_back(std::move(score));
    }
    return ok;
}

// FNV-1a over what a track is made from.
uint64_t digest(const std::string& text, uint64_t h = 1469598103934665603ull) {
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A looping track that falls silent at its ends, or is louder or quieter than the others, is refused.
bool checkTrack(const Score& score, const TrackLevels& l) {
    const double quiet = l.leadingQuiet + l.trailingQuiet;
    std::string fault;
    if (quiet > kLoopQuietMax)
        fault = "is silent for " + std::to_string(quiet) + " s where it loops";
    else if (std::fabs(l.loudness - kTrackLoudness) > kLoudnessSpread)
        fault = "has a loudness of " + std::to_string(l.loudness) + " dB, not " +
                std::to_string(kTrackLoudness) + " (its peaks leave no room)";
    if (fault.empty()) return true;
    std::fprintf(stderr, "dv3-data: the disc's track %d (%s) %s\n", score.track, score.piece.c_str(),
                 fault.c_str());
    return false;
}

bool renderTrack(const Score& score, const fs::path& midi, const fs::path& disc,
                 const std::string& soundFont) {
    std::error_code ec;
    const fs::path track = disc / platform::discTrackName(score.track, "OGG");
    fs::path keyFile = track;
    keyFile.replace_extension(".KEY");
    std::ostringstream key;
    key << std::hex << digest(readText(midi)) << ' ' << soundFont << ' ' << fs::file_size(soundFont, ec)
        << std::dec << ' ' << score.seconds << " ogg, gain 0.6, " << kTrackLoudness << " dB, trimmed at "
        << kTrimLevel << " dB, fade " << kTrackFadeSeconds
        << " s\n"; // what the renderer and the mastering were set to
    if (fs::exists(track) && readText(keyFile) == key.str()) return true;
    const fs::path partial = disc / (track.stem().string() + ".PART.OGG"); // written by its extension
    std::string error;
    std::vector<float> frames;
    if (!platform::renderMidi(midi.string(), soundFont, score.seconds, frames, error)) {
        std::fprintf(stderr, "dv3-data: the disc's track %d: %s\n", score.track, error.c_str());
        return false;
    }
    masterTrack(frames, platform::kMusicRate);
    if (!checkTrack(score, measureTrack(frames, platform::kMusicRate))) return false;
    if (!platform::writeSoundFile(partial.string(), frames, platform::kMusicRate, error)) {
        std::fprintf(stderr, "dv3-data: the disc's track %d: %s\n", score.track, error.c_str());
        fs::remove(partial, ec);
        return false;
    }
    fs::rename(partial, track, ec);
    if (ec) {
        std::fprintf(stderr, "dv3-data: cannot write %s\n", track.string().c_str());
        return false;
    }
    const std::string text = key.str();
    return writeGameFile(keyFile, text.data(), text.size());
}

// The disc: the marker file of the data drive and a track for every piece that names one; track
// files of pieces that are gone are taken away, so the disc's track count is the pieces'.
bool renderDisc(const DataContext& ctx, const std::vector<Score>& scores) {
    const auto soundFont = platform::systemSoundFont();
    if (!soundFont) {
        std::fprintf(stderr,
                     "dv3-data: no General MIDI soundfont is installed to render the disc's tracks\n");
        return false;
    }
    std::error_code ec;
    fs::create_directories(ctx.disc, ec);
    if (!writeGameFile(ctx.disc / "D3.DAT", "Dravans 3\r\n", 11)) return false;
    std::set<std::string> wanted;
    bool ok = true;
    for (const Score& score : scores) {
        if (!score.track) continue;
        wanted.insert(platform::discTrackName(score.track, "OGG"));
        ok = renderTrack(score, kindFile(ctx, FILE_KIND_FX, score.piece, "MID"), ctx.disc, *soundFont) && ok;
    }
    for (const auto& entry : fs::directory_iterator(ctx.disc, ec)) {
        const std::string name = entry.path().filename().string();
        const bool track = name.rfind("TRACK", 0) == 0 && name.size() == 11;
        if (track && !wanted.count(name) && (name.ends_with(".OGG") || name.ends_with(".WAV")))
            fs::remove(entry, ec);
    }
    return ok;
}

} // namespace

bool buildMusic(const DataContext& ctx) {
    std::vector<Score> scores;
    if (!readScores(ctx, scores)) return false;
    for (const Score& score : scores)
        if (!writeGameFile(kindFile(ctx, FILE_KIND_FX, score.piece, "MID"), writeMidiFile(score)))
            return false;
    return ctx.disc.empty() || renderDisc(ctx, scores);
}

} // namespace dv3data
