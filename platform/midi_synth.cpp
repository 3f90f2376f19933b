/*
 * Plays one MIDI file at a time through a shared FluidSynth synthesiser, and renders files to
 * memory or disk with separate ones of their own. playMidi builds the shared synthesiser on first
 * use and gives it a new player for each file; sound comes out only as mixMidi pulls frames, which
 * also moves the player forward. The shared state is changed under musicLock, which mixMidi
 * expects its caller to hold. Settings, synthesiser and player depend on one another in that order
 * and must be taken down in reverse.
 */
#include "platform/midi_synth.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/file_system.h"
#include "platform/music_output.h"
#include "platform/sound_file.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The synthesiser's own messages: errors to the standard error, the rest dropped.
void logError(int, const char* message, void*) {
    std::fprintf(stderr, "fluidsynth: %s\n", message);
}
void logNothing(int, const char*, void*) {}

void quietLog() {
    static bool done = false;
    if (done) return;
    done = true;
    fluid_set_log_function(FLUID_PANIC, logError, nullptr);
    fluid_set_log_function(FLUID_ERR, logError, nullptr);
    for (int level : {FLUID_WARN, FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, logNothing, nullptr);
}

struct SettingsDeleter {
    void operator()(fluid_settings_t* s) const { delete_fluid_settings(s); }
};
struct SynthDeleter {
    void operator()(fluid_synth_t* s) const { delete_fluid_synth(s); }
};
struct PlayerDeleter {
    void operator()(fluid_player_t* p) const { delete_fluid_player(p); }
};
using Settings = std::unique_ptr<fluid_settings_t, SettingsDeleter>;
using Synth = std::unique_ptr<fluid_synth_t, SynthDeleter>;
using Player = std::unique_ptr<fluid_player_t, PlayerDeleter>;

// Settings for rendering by hand: the player keeps time by the frames rendered.
Settings makeSettings() {
    // Done before new_fluid_settings, so that messages from making the settings are filtered too.
    quietLog();
    Settings s(new_fluid_settings());
    if (!s) return s;
    fluid_settings_setnum(s.get(), "synth.sample-rate", kMusicRate);
    fluid_settings_setstr(s.get(), "player.timing-source", "sample");
    fluid_settings_setint(s.get(), "synth.lock-memory", 0);
    fluid_settings_setnum(s.get(), "synth.gain", 0.6); // the default leaves most pieces quiet
    return s;
}

// Returns null exactly when it has set `error`. The settings must outlive the synthesiser. The 1
// passed to the loader resets the channels' presets so that they use the new soundfont.
Synth makeSynth(fluid_settings_t* settings, const std::string& soundFont, std::string& error) {
    Synth synth(new_fluid_synth(settings));
    if (!synth) {
        error = "the synthesiser could not be made";
    } else if (fluid_synth_sfload(synth.get(), soundFont.c_str(), 1) == FLUID_FAILED) {
        error = "the soundfont " + soundFont + " could not be loaded";
        synth.reset();
    }
    return synth;
}

// Big-endian, as MIDI files are; the caller makes sure that four bytes lie at `at`. The casts come
// first because a byte shifted by 24 as a signed int could overflow.
uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint32_t>(b[at]) << 24 | static_cast<uint32_t>(b[at + 1]) << 16 |
           static_cast<uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

// A standard MIDI file whose header and chunks lie within it, with as many tracks as it names (the
// synthesiser's player reads the file only when it starts, and a damaged one then simply ends).
bool isWholeMidiFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!readFile(path, bytes) || bytes.size() < 14 || std::memcmp(bytes.data(), "MThd", 4) != 0)
        return false;
    const uint32_t headerSize = be32(bytes, 4);
    const unsigned format = bytes[8] << 8 | bytes[9], tracks = bytes[10] << 8 | bytes[11];
    if (headerSize < 6 || format > 2 || tracks == 0) return false;
    unsigned found = 0;
    // Chunks start behind the header: a header size of 6 gives 14. A header size past the end
    // skips the loop and fails on the track count.
    for (size_t at = 8 + static_cast<size_t>(headerSize); at < bytes.size();) {
        if (bytes.size() - at < 8) return false;
        const size_t size = be32(bytes, at + 4);
        // Compared by subtraction, so a huge size cannot wrap a sum; the test above ensures at
        // least 8 bytes remain.
        if (size > bytes.size() - at - 8) return false;
        if (std::memcmp(&bytes[at], "MTrk", 4) == 0) ++found;
        at += 8 + size;
    }
    return found >= tracks;
}

Player makePlayer(fluid_synth_t* synth, const std::string& midiPath, std::string& error) {
    if (!isWholeMidiFile(midiPath)) {
        error = midiPath + " is not a MIDI file";
        return nullptr;
    }
    Player player(new_fluid_player(synth));
    if (!player || fluid_player_add(player.get(), midiPath.c_str()) != FLUID_OK) {
        error = midiPath + " could not be read";
        return nullptr;
    }
    return player;
}

// The playing side, under musicLock; never destroyed, like the lock.
struct Playing {
    Settings settings;
    Synth synth;
    Player player;
    bool paused = false;
};
Playing& gMidi = *new Playing;

// The caller holds musicLock. The synthesiser and its loaded soundfont are kept for the next file;
// the reset silences notes still sounding and undoes the old file's channel settings.
void endPlayer() {
    if (gMidi.player) fluid_player_stop(gMidi.player.get());
    gMidi.player.reset();
    if (gMidi.synth) fluid_synth_system_reset(gMidi.synth.get());
    gMidi.paused = false;
}

} // namespace

std::optional<std::string> chooseSoundFont(const std::vector<std::string>& folders) {
    std::optional<std::string> best;
    uintmax_t bestSize = 0;
    for (const std::string& folder : folders) {
        // Given to the iterator so that a folder that cannot be opened yields no files instead of
        // throwing.
        std::error_code ec;
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(folder, ec)) files.push_back(entry.path());
        std::sort(files.begin(), files.end()); // the same choice whatever order the folder lists in
        for (const fs::path& file : files) {
            const std::string ext = file.extension().string();
            if (ext != ".sf2" && ext != ".sf3" && ext != ".SF2" && ext != ".SF3") continue;
            const uintmax_t size = fs::file_size(file, ec); // follows links
            // Ties keep the earlier find: sizes 30, 140 and 140 choose the second file. Starting
            // from 0, an empty file is never chosen.
            if (ec || size <= bestSize) continue;
            best = file.string();
            bestSize = size;
        }
    }
    return best;
}

std::optional<std::string> systemSoundFont() {
    // Searched once per run, and the answer is kept even when nothing was found.
    static const std::optional<std::string> chosen =
        chooseSoundFont({"/usr/share/sounds/sf2", "/usr/share/sounds/sf3", "/usr/share/soundfonts"});
    return chosen;
}

bool playMidi(const std::string& hostPath, std::string& error) {
    startMusicOutput(); // without one, nothing renders: the file plays silently and never ends
    std::lock_guard<std::mutex> lock(musicLock());
    // The old file stops before anything below can fail, so a false return leaves silence, not the
    // previous music.
    endPlayer();
    if (!gMidi.synth) {
        const auto soundFont = systemSoundFont();
        if (!soundFont) {
            error = "no General MIDI soundfont is installed";
            return false;
        }
        gMidi.settings = makeSettings();
        if (!gMidi.settings) {
            error = "the synthesiser could not be set up";
            return false;
        }
        gMidi.synth = makeSynth(gMidi.settings.get(), *soundFont, error);
        if (!gMidi.synth) return false;
    }
    gMidi.player = makePlayer(gMidi.synth.get(), hostPath, error);
    if (!gMidi.player) return false;
    if (fluid_player_play(gMidi.player.get()) != FLUID_OK) {
        error = hostPath + " could not be played";
        gMidi.player.reset();
        return false;
    }
    return true;
}

void stopMidi() {
    std::lock_guard<std::mutex> lock(musicLock());
    endPlayer();
}

void pauseMidi() {
    std::lock_guard<std::mutex> lock(musicLock());
    if (!gMidi.player || gMidi.paused) return;
    gMidi.paused = true;
    fluid_player_stop(gMidi.player.get()); // keeps its place
    // -1 means all channels. mixMidi renders nothing while paused, so the released notes fade only
    // once it is resumed.
    fluid_synth_all_notes_off(gMidi.synth.get(), -1);
}

void resumeMidi() {
    std::lock_guard<std::mutex> lock(musicLock());
    if (!gMidi.player || !gMidi.paused) return;
    gMidi.paused = false;
    fluid_player_play(gMidi.player.get());
}

bool midiStopped() {
    std::lock_guard<std::mutex> lock(musicLock());
    if (!gMidi.player) return true;
    // Asked before the status, because pauseMidi has stopped the player and its status no longer
    // says that it plays.
    if (gMidi.paused) return false;
    return fluid_player_get_status(gMidi.player.get()) == FLUID_PLAYER_DONE;
}

void mixMidi(int32_t* mix, int count) {
    if (!gMidi.synth || !gMidi.player || gMidi.paused) return;
    static thread_local std::vector<int16_t> frames;
    frames.resize(static_cast<size_t>(count) * 2);
    // Both channels go to the same buffer, left from index 0 and right from 1, each in steps of 2,
    // which interleaves them. The sum below may exceed 16 bits; renderMusic clamps it.
    fluid_synth_write_s16(gMidi.synth.get(), count, frames.data(), 0, 2, frames.data(), 1, 2);
    for (size_t i = 0; i < frames.size(); ++i) mix[i] += frames[i];
}

bool renderMidi(const std::string& midiPath, const std::string& soundFont, int maxSeconds,
                std::vector<float>& frames, std::string& error) {
    frames.clear();
    // Nothing here touches gMidi, so no lock is taken. The locals are destroyed in reverse:
    // player, synthesiser, settings.
    Settings settings = makeSettings();
    if (!settings) {
        error = "the synthesiser could not be set up";
        return false;
    }
    Synth synth = makeSynth(settings.get(), soundFont, error);
    if (!synth) return false;
    Player player = makePlayer(synth.get(), midiPath, error);
    if (!player) return false;
    if (fluid_player_play(player.get()) != FLUID_OK) {
        error = midiPath + " could not be rendered";
        return false;
    }
    constexpr int kBlock = 64;
    // Ten seconds give 441000 / 64 = 6890 whole blocks, the remainder dropped; zero or negative
    // seconds give none and an empty, successful result.
    const long blocks = static_cast<long>(std::max(maxSeconds, 0)) * kMusicRate / kBlock;
    for (long b = 0; b < blocks && fluid_player_get_status(player.get()) == FLUID_PLAYER_PLAYING; ++b) {
        const size_t at = frames.size();
        // Grown before data() is taken, since growth may move the buffer. On failure `frames`
        // keeps what was rendered so far, so callers must go by the return value.
        frames.resize(at + size_t{2} * kBlock);
        if (fluid_synth_write_float(synth.get(), kBlock, frames.data() + at, 0, 2, frames.data() + at, 1,
                                    2) != FLUID_OK) {
            error = midiPath + " could not be rendered";
            return false;
        }
    }
    return true;
}

bool renderMidiFile(const std::string& midiPath, const std::string& out, const std::string& soundFont,
                    int maxSeconds, std::string& error) {
    std::vector<float> frames;
    return renderMidi(midiPath, soundFont, maxSeconds, frames, error) &&
           writeSoundFile(out, frames, kMusicRate, error);
}

} // namespace platform
