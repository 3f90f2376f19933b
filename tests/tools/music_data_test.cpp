// The music's sources, their MIDI files, the music disc and the media catalogue the game reads.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "engine/res_file.h"
#include "engine/res_records.h"
#include "platform/cd_player.h"
#include "platform/disc_tracks.h"
#include "platform/file_system.h"
#include "platform/midi_synth.h"
#include "platform/sound_file.h"
#include "tests/support/temp_folder.h"
#include "tools/data/data_step.h"
#include "tools/data/midi_writer.h"
#include "tools/data/music_score.h"
#include "tools/data/track_mastering.h"

namespace fs = std::filesystem;

namespace dv3data {
// Follows the music from score text to finished disc: a score is parsed into parts with timed
// notes, written as MIDI, rendered through a soundfont and mastered to a common loudness. Some
// tests take one stage alone, others run buildMusic over a small temporary source folder. The last
// two examine the game folder at DV3_GAME_DIR, which has to be built beforehand. Tests that render
// skip themselves when no soundfont is installed. Drives and the working folder are settings of
// the whole process, so the tests that change them set them back at their end.
bool buildMusic(const DataContext& ctx);
}

namespace {

// The opening lines the scores here share; a test adds only the parts it is about.
constexpr const char* kHead = "piece: T1\ntempo: 120\n";

TEST(MusicScore, NotesRepeatsChordsAndChannelsAsWritten) {
    dv3data::Score s;
    ASSERT_TRUE(dv3data::parseScore(std::string(kHead) +
                                        "track: 4\n"
                                        "part: lead program=73\n"
                                        "  c4:1/2 (d4 e4:1)*2 | v50 [c4 e4]:3/2 # a comment\n"
                                        "part: chords\n  Am:1 F#m Bb7 r:2 c#4:1/2\n"
                                        "part: kit channel=10\n  n36:11/2\n",
                                    "test", s));
    EXPECT_EQ(s.piece, "T1");
    EXPECT_EQ(s.track, 4);
    ASSERT_EQ(s.parts.size(), 3u);
    const auto& lead = s.parts[0].notes;
    // One note, two notes played twice and a chord of two: 1 + 4 + 2 = 7.
    ASSERT_EQ(lead.size(), 7u);
    struct Want {
        // A beat is 480 ticks. The first c4 takes half a beat, 240, and the d4 after it inherits
        // that, so e4 starts at 480; whole beats from there put the chord at 1920.
        uint32_t tick;
        uint8_t key, velocity;
    };
    // A length carries on to the notes after it, through a repeat too: the second d4 is a whole beat.
    const Want want[] = {{0, 60, 90},    {240, 62, 90},  {480, 64, 90}, {960, 62, 90},
                         {1440, 64, 90}, {1920, 60, 50}, {1920, 64, 50}};
    for (size_t i = 0; i < lead.size(); ++i) {
        EXPECT_EQ(lead[i].tick, want[i].tick) << i;
        EXPECT_EQ(lead[i].key, want[i].key) << i;
        EXPECT_EQ(lead[i].velocity, want[i].velocity) << i;
    }
    // The chord is written as 3/2 beats, 720 ticks, and sounds 20 fewer.
    EXPECT_EQ(lead[6].length, 720u - 20u) << "a short gap before the next note";
    const auto& chords = s.parts[1].notes;
    // Two triads, a seventh chord of four notes and a single note: 3 + 3 + 4 + 1 = 11.
    ASSERT_EQ(chords.size(), 11u);
    EXPECT_EQ(chords[0].key, 57) << "A minor from A3";
    // Notes 3 to 5 are this chord. Its third is 57, so its root is 54, below the A minor before
    // it.
    EXPECT_EQ(chords[4].key, 57) << "F sharp minor's third";
    EXPECT_EQ(chords[9].key, 68) << "B flat seven's seventh";
    EXPECT_EQ(chords[10].key, 61);
    // Three chords of a beat each and a rest of two make 5 * 480 = 2400. With its last half beat
    // the part ends at 2640, as do the other two, because parts of unequal length are refused.
    EXPECT_EQ(chords[10].tick, 2400u);
    // Parts without a channel take them in order from 0, while the score text counts from 1, so
    // its channel 10 is stored as 9.
    EXPECT_EQ(s.parts[0].channel, 0);
    EXPECT_EQ(s.parts[1].channel, 1);
    EXPECT_EQ(s.parts[2].channel, 9) << "channel 10 is the drum kit";
}

TEST(MusicScore, SlipsOfThePenAreReportedNotCompiled) {
    const char* const cases[] = {
        "part: a\n  h4:1\n",                  // no such note
        "part: a\n  c4:0\n",                  // no length
        "part: a\n  c4:1/7\n",                // not a whole number of ticks
        "part: a\n  (c4:1 d4\n",              // an open repeat
        "part: a\n  c4:1 d4)*2\n",            // a close without its open
        "part: a\n  (c4:1)*0\n",              // repeated no times
        "part: a\n  a9:1\n",                  // past the MIDI keys
        "part: a\n  Xm:1\n",                  // no such chord
        "part: a program=128\n  c4:1\n",      // no such program
        "part: a colour=red\n  c4:1\n",       // no such attribute
        "part: a\n  c4:1\npart: b\n  c4:2\n", // parts that do not end together
        "part: a\n",                          // a part without notes
        "  c4:1\n",                           // notes before any part
        "part: a\n  v200 c4:1\n",             // no such velocity
    };
    // Each body breaks one rule. For instance, 480 ticks don't divide by 7, and a9 would be key 69
    // + 5 * 12 = 129 where MIDI ends at 127.
    for (const char* body : cases) {
        dv3data::Score s;
        EXPECT_FALSE(dv3data::parseScore(std::string(kHead) + body, "test", s)) << body;
    }
    dv3data::Score s;
    EXPECT_FALSE(dv3data::parseScore("tempo: 120\npart: a\n  c4:1\n", "test", s)) << "no piece";
    std::string many = kHead;
    // Sixteen parts that name no channel are one more than the 15 there are to hand out.
    for (int i = 0; i < 16; ++i) many += "part: p" + std::to_string(i) + "\n  c4:1\n";
    EXPECT_FALSE(dv3data::parseScore(many, "test", s)) << "15 channels besides the drum kit's";
}

TEST(MusicScore, TheMidiFilePlaysForTheLengthOfItsNotes) {
    const auto soundFont = platform::systemSoundFont();
    if (!soundFont) GTEST_SKIP() << "no soundfont installed";
    TempGameFolder folder;
    dv3data::Score s;
    // Three seconds at 120 quarter notes a minute, then the synthesiser's player lets the sound fade.
    ASSERT_TRUE(dv3data::parseScore(std::string(kHead) + "part: a program=0\n (c4:1 e4 g4)*2\n", "test", s));
    const std::vector<uint8_t> midi = dv3data::writeMidiFile(s);
    folder.write("t.mid", std::string(midi.begin(), midi.end()));
    std::string error;
    ASSERT_TRUE(platform::renderMidiFile(folder.host("t.mid"), folder.host("t.wav"), *soundFont, 20, error))
        << error;
    const auto bytes = fs::file_size(folder.host("t.wav"));
    // Takes off the 44 bytes of the WAV header; the rest is 44100 frames a second of four bytes
    // each.
    const double seconds = static_cast<double>(bytes - 44) / (44100.0 * 4);
    // Six notes of half a second give the lower bound; the upper one leaves four seconds for the
    // sound to die away.
    EXPECT_GE(seconds, 3.0);
    EXPECT_LE(seconds, 7.0);
}

// Sets up a source folder with two short pieces on tracks 2 and 3, apart from the output and disc
// folders, so that a test can change the sources and build again.
class MusicDiscTest : public ::testing::Test {
protected:
    TempGameFolder folder;
    dv3data::DataContext ctx;

    void SetUp() override {
        ctx.source = folder.host("src");
        ctx.out = folder.host("game");
        ctx.disc = folder.host("disc");
        piece("a.txt", "A", 2, "c4:1 e4 g4");
        piece("b.txt", "B", 3, "g4:1 e4 c4");
    }
    // Calling this again with the same file name replaces the score, which is how a test edits a
    // piece.
    void piece(const std::string& file, const std::string& name, int track, const std::string& notes) {
        folder.write("src/music/" + file, "piece: " + name + "\ntempo: 240\ntrack: " + std::to_string(track) +
                                              "\nseconds: 2\npart: a program=0\n  " + notes + "\n");
    }
    // The time of the track's last writing tells whether a build rendered it again or left it
    // alone.
    fs::file_time_type written(int track) const {
        return fs::last_write_time(folder.host("disc/" + platform::discTrackName(track, "OGG")));
    }
};

TEST_F(MusicDiscTest, TracksAreRenderedOnceAndAgainOnlyWhenTheirMusicChanged) {
    if (!platform::systemSoundFont()) GTEST_SKIP() << "no soundfont installed";
    ASSERT_TRUE(dv3data::buildMusic(ctx));
    EXPECT_TRUE(folder.exists("game/FX/A.MID"));
    EXPECT_TRUE(folder.exists("disc/D3.DAT"));
    ASSERT_TRUE(platform::configureDrives("D=" + ctx.disc.string() + ":cdrom"));
    // Two pieces count as three tracks because track 1 is the disc's data track.
    EXPECT_EQ(platform::discTrackCount('D'), 3);
    const auto a = written(2), b = written(3);

    piece("b.txt", "B", 3, "g4:1 e4 d4"); // one note changed
    ASSERT_TRUE(dv3data::buildMusic(ctx));
    EXPECT_EQ(written(2), a) << "an unchanged piece is not rendered again";
    EXPECT_NE(written(3), b);

    fs::remove(folder.host("src/music/b.txt"));
    piece("c.txt", "C", 4, "c4:1");
    ASSERT_TRUE(dv3data::buildMusic(ctx));
    // Counting stops at the first gap: the data track and track 2 are found, track 3 is gone, and
    // track 4 is not reached.
    EXPECT_EQ(platform::discTrackCount('D'), 2) << "a gone piece's track goes, so track 4 follows a gap";
    EXPECT_FALSE(folder.exists("disc/TRACK03.OGG"));
    platform::clearDrives();
}

TEST_F(MusicDiscTest, TwoPiecesOnOneTrackOrOnTheDataTrackAreRefused) {
    piece("c.txt", "C", 3, "c4:1");
    EXPECT_FALSE(dv3data::buildMusic(ctx));
    // Each offending piece is removed before the next is added, so that every refusal has a single
    // cause.
    fs::remove(folder.host("src/music/c.txt"));
    piece("d.txt", "D", 1, "c4:1");
    EXPECT_FALSE(dv3data::buildMusic(ctx));
    fs::remove(folder.host("src/music/d.txt"));
    // Track 0 clashes with neither of the other pieces' tracks, which leaves the shared name A as
    // the clash.
    piece("e.txt", "A", 0, "c4:1");
    EXPECT_FALSE(dv3data::buildMusic(ctx)) << "two pieces of one name";
}

// A tone of `seconds` at `level` dB of full scale (in both channels), with silence before and after.
std::vector<float> toneBetweenSilences(double before, double seconds, double level, double after) {
    constexpr uint32_t kRate = 44100;
    // Samples are interleaved, two for each frame, hence the doubling; what the tone doesn't
    // overwrite stays silent.
    std::vector<float> frames(static_cast<size_t>((before + seconds + after) * kRate) * 2, 0.0f);
    // The level is that of the sine's effective value, and its peak is the square root of 2
    // higher: -8 dB is 0.398, so the peak is about 0.563.
    const double amp = std::pow(10.0, level / 20) * std::sqrt(2.0);
    for (size_t i = 0; i < static_cast<size_t>(seconds * kRate); ++i) {
        const auto v = static_cast<float>(amp * std::sin(2 * M_PI * 330 * double(i) / kRate));
        frames[2 * (i + static_cast<size_t>(before * kRate))] = v;
        frames[2 * (i + static_cast<size_t>(before * kRate)) + 1] = v;
    }
    return frames;
}

TEST(TrackMastering, QuietEndsAreTrimmedTheLoudnessLevelledAndTheEndFaded) {
    struct Case {
        const char* what;
        std::vector<float> frames;
        bool peakBound; // its peak stops the gain short of the loudness
    };
    std::vector<float> spike = toneBetweenSilences(0.2, 2.0, -40, 1.0);
    // Index 2 * 44100 is the left sample one second in, inside the tone that runs from 0.2 to 2.2
    // seconds. The tone itself peaks at about 0.014.
    spike[2 * 44100] = spike[2 * 44100 + 1] = 0.9f; // one peak far above the rest
    const Case cases[] = {
        {"a quiet track with long silences", toneBetweenSilences(0.5, 2.0, -38, 4.0), false},
        {"a loud one", toneBetweenSilences(0, 1.5, -8, 3.0), false},
        {"its peak leaves no room", spike, true},
    };
    // Taken by value because mastering changes the frames in place and the cases are constant.
    for (Case c : cases) {
        SCOPED_TRACE(c.what);
        dv3data::masterTrack(c.frames, 44100);
        const dv3data::TrackLevels l = dv3data::measureTrack(c.frames, 44100);
        if (c.peakBound) {
            EXPECT_NEAR(l.peak, dv3data::kTrackPeak, 0.01);
            // Raising the gain further would push the spike past the peak limit, so the track has
            // to stay more than 3 dB too quiet.
            EXPECT_LT(l.loudness, dv3data::kTrackLoudness - 3);
        } else {
            EXPECT_NEAR(l.loudness, dv3data::kTrackLoudness, 0.3);
            EXPECT_LE(l.peak, dv3data::kTrackPeak);
        }
        EXPECT_LE(l.leadingQuiet, 0.01);
        // The closing fade itself falls below the quiet level, so its length is allowed for.
        EXPECT_LE(l.trailingQuiet, dv3data::kTrackFadeSeconds + 0.01);
        EXPECT_EQ(c.frames[0], 0.0f) << "faded in";
        // The last frame's left sample, as two samples make a frame.
        EXPECT_LT(std::fabs(c.frames[c.frames.size() - 2]), 1e-4f) << "faded out";
    }
}

// The game's own disc as the build rendered it: every track loops without falling silent and
// sounds as loud as the others.
TEST(MusicDisc, EveryTrackOfTheGamesDiscLoopsWithoutASilenceAtOneLoudness) {
    int tracks = 0;
    // Track 1 holds data, so music starts at 2. The loop ends at the first missing file, so a gap
    // in the numbers shows up as too low a count at the end.
    for (int t = 2; t <= 99; ++t) {
        const fs::path file = fs::path(DV3_GAME_DIR) / "DISC" / platform::discTrackName(t, "OGG");
        if (!fs::exists(file)) break;
        SCOPED_TRACE(file.filename().string());
        std::vector<float> frames;
        uint32_t rate = 0;
        std::string error;
        ASSERT_TRUE(platform::readSoundFile(file.string(), frames, rate, error)) << error;
        const dv3data::TrackLevels l = dv3data::measureTrack(frames, rate);
        EXPECT_NEAR(l.loudness, dv3data::kTrackLoudness, 1.0);
        // When a track loops, the quiet at its end runs into the quiet at its start, so the two
        // are added.
        EXPECT_LE(l.leadingQuiet + l.trailingQuiet, 0.3) << "where it loops";
        EXPECT_LE(l.longestQuiet, 0.5);
        EXPECT_LT(l.endLevel, dv3data::kQuietLevel) << "it ends in a fade, not a step";
        ++tracks;
    }
    // Without this count a missing disc would pass, since the loop would check nothing.
    EXPECT_EQ(tracks, 18);
}

// What the game folder and its disc hold: every media id the game plays has its record,
// each piece of music its file.
TEST(MediaCatalogue, EveryMediaIdOfTheGameHasItsRecordAndEveryPieceItsFile) {
    xcResFile res;
    // The paths below are relative to the game folder, both the resource file and the FX files.
    platform::setWorkingFolder(DV3_GAME_DIR);
    res.xSetFileName("DATA\\DRV3.RES");
    ASSERT_EQ(res.xOpen(), 0);
    xcChunkHeader h{};
    ASSERT_TRUE(res.xFindChunk(xk_CHUNK_MEDIA, 0, &h));
    std::set<int32_t> ids;
    std::set<int> tracks;
    // Records are read from 1 up to dwCount - 1; entry 0 is left out.
    for (uint32_t i = 1; i < h.dwCount; ++i) {
        xcMediaRec r{};
        ASSERT_TRUE(res.xReadRecord(xk_CHUNK_MEDIA, 0, i, &r, sizeof r));
        // An id of 0 marks an empty entry.
        if (!r.nId) continue;
        ids.insert(r.nId);
        // The kind decides what the name means: for 2 it is a disc track's number in digits, for 0
        // a MIDI file's name without its ending.
        if (r.nKind == 2) tracks.insert(std::stoi(r.szName));
        if (r.nKind == 0) {
            EXPECT_TRUE(platform::fileExists(std::string("FX\\") + r.szName + ".MID")) << r.szName;
        }
    }
    res.xClose();
    platform::setWorkingFolder("");
    // With the three ranges added this is 1 to 49 without 25 and 44. The sets must be equal, so a
    // record the list doesn't know fails as well as a missing one.
    std::set<int32_t> used = {1, 2, 3, 4, 5, 23, 24, 34, 45, 46, 47, 48, 49};
    for (int32_t id = 6; id <= 22; ++id) used.insert(id);
    for (int32_t id = 26; id <= 33; ++id) used.insert(id);
    for (int32_t id = 35; id <= 43; ++id) used.insert(id);
    EXPECT_EQ(ids, used);
    ASSERT_TRUE(platform::configureDrives("D=" DV3_GAME_DIR "/DISC:cdrom"));
    // The 18 music tracks and the data track.
    EXPECT_EQ(platform::discTrackCount('D'), 19) << "the game's music disc";
    for (int t : tracks) EXPECT_TRUE(platform::discTrackFile('D', t)) << t;
    platform::clearDrives();
}

} // namespace
