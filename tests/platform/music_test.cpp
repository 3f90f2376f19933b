// The music's platform side: disc folders, the soundfont choice, MIDI through the synthesiser and
// CD tracks of either kind into the music output's frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/cd_player.h"
#include "platform/disc_tracks.h"
#include "platform/file_system.h"
#include "platform/midi_synth.h"
#include "platform/music_output.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wav_file.h"

namespace {

// A format 0 MIDI file: a tempo of 120, then `notes` quarter notes of a flute.
std::string midiFile(int notes) {
    // The braced list keeps the zero bytes, at which a string literal would be cut off.
    std::string track = {0, '\xFF', 0x51, 3, 0x07, static_cast<char>(0xA1), 0x20, 0, '\xC0', 73};
    for (int i = 0; i < notes; ++i) {
        // The keys repeat after twelve notes, from 60 to 71, so a large count cannot leave the
        // MIDI range.
        const char key = static_cast<char>(60 + i % 12);
        // The pause before the note's end is a variable-length number: 0x83 0x60 is 3 * 128 + 96 =
        // 480 ticks. The header below declares 480 ticks per quarter (0x01E0), so at tempo 120
        // each note lasts half a second.
        track += {0, '\x90', key, 100, static_cast<char>(0x83), 0x60, '\x80', key, 0};
    }
    track += {0, '\xFF', 0x2F, 0};
    // MIDI lengths are stored highest byte first, whatever the byte order of the machine.
    auto be32 = [](uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    };
    // The track's length is taken here, after the end event has been added, since it must count
    // that event too.
    return "MThd" + be32(6) + std::string{0, 0, 0, 1, 1, static_cast<char>(0xE0)} + "MTrk" +
           be32(track.size()) + track;
}

// Renders until `stopped` answers true (at most `limit` frames): the frames rendered and their peak.
struct Rendered {
    // A frame is one sample for the left and one for the right channel; the peak is taken over
    // both.
    long frames = 0;
    int peak = 0;
};
// The end is asked for before each block of 512 frames, so the count is a multiple of 512 and may
// pass the limit or the true end by up to 511 frames.
template <class Stopped>
Rendered renderUntil(Stopped stopped, long limit) {
    Rendered r;
    int16_t block[2 * 512];
    while (r.frames < limit && !stopped()) {
        {
            // renderMusic is called with the music lock held. The inner scope gives it back before
            // the next call to stopped, which runs without it.
            std::lock_guard<std::mutex> lock(platform::musicLock());
            platform::renderMusic(block, 512);
        }
        for (int16_t s : block) r.peak = std::max(r.peak, std::abs(static_cast<int>(s)));
        r.frames += 512;
    }
    return r;
}

// Players, volume, drives and the output switch belong to the process rather than to a test, so
// TearDown puts them all back even when a test fails half way.
class MusicTest : public ::testing::Test {
protected:
    TempGameFolder folder;
    void SetUp() override { platform::setMusicOutputForTest(false); } // the tests render the frames
    void TearDown() override {
        platform::setMusicOutputForTest(true);
        platform::stopMidi();
        platform::stopCdTrack();
        platform::setCdVolume(32768);
        platform::clearDrives();
    }
};

TEST_F(MusicTest, ACdromDriveIsADiscOfItsTrackFilesWithoutAGapAfterTheDataTrack) {
    folder.write("full/D3.DAT", "");
    // Tracks 2 to 19 alternate between WAV for even and OGG for odd numbers; with the data track,
    // which has no file, the count is 19.
    for (int t = 2; t <= 19; ++t)
        folder.write("full/" + platform::discTrackName(t, t % 2 ? "OGG" : "WAV"), "x");
    // Track 4 is missing, so the count ends at 3 and track 5 is not reached. The lower-case name
    // of track 3 must be found all the same.
    folder.write("gap/TRACK02.OGG", "x");
    folder.write("gap/track03.wav", "x");
    folder.write("gap/TRACK05.OGG", "x");
    folder.makeFolders("data");
    folder.write("fixed/TRACK02.OGG", "x");
    ASSERT_TRUE(platform::configureDrives(
        "C=" + folder.root() + ";D=" + folder.host("full") + ":cdrom;E=" + folder.host("gap") + ":cdrom;F=" +
        folder.host("data") + ":cdrom;G=" + folder.host("none") + ":cdrom;H=" + folder.host("fixed")));
    // G is listed although its folder does not exist, but it has no track count, like a drive
    // without a disc. H holds a track file yet is no cdrom drive, so it is neither listed nor
    // counted.
    EXPECT_EQ(platform::cdAudioDrives(), (std::vector<char>{'D', 'E', 'F', 'G'}));
    struct Case {
        char drive;
        std::optional<int> tracks;
    };
    for (Case c :
         {Case{'D', 19}, Case{'E', 3}, Case{'F', 1}, Case{'G', std::nullopt}, Case{'H', std::nullopt}})
        EXPECT_EQ(platform::discTrackCount(c.drive), c.tracks) << c.drive;
    EXPECT_EQ(platform::discTrackFile('E', 3), folder.host("gap/track03.wav"));
    EXPECT_FALSE(platform::discTrackFile('D', 1)) << "the data track is no sound file";
}

TEST_F(MusicTest, TheLargestSoundFontOfTheFoldersIsChosen) {
    folder.write("a/small.sf2", std::string(10, 'x'));
    folder.write("a/notes.txt", std::string(99, 'x'));
    folder.write("b/Full.SF2", std::string(50, 'x'));
    folder.write("b/packed.sf3", std::string(40, 'x'));
    // The 99-byte text file is the largest of all but has the wrong extension; of the rest, 50
    // bytes beat 40 and 10, and the upper-case extension counts.
    EXPECT_EQ(platform::chooseSoundFont({folder.host("a"), folder.host("b")}), folder.host("b/Full.SF2"));
    EXPECT_EQ(platform::chooseSoundFont({folder.host("a"), folder.host("missing")}),
              folder.host("a/small.sf2"));
    EXPECT_FALSE(platform::chooseSoundFont({folder.host("missing")}));
}

TEST_F(MusicTest, AMidiFilePlaysToItsEndPausesInPlaceAndAFileThatIsNoMidiIsRefused) {
    if (!platform::systemSoundFont()) GTEST_SKIP() << "no soundfont installed";
    folder.write("tune.mid", midiFile(4));              // two seconds
    // The two chunk headers take 14 + 8 = 22 bytes, so 30 leave 8 bytes of a track that declares
    // 50.
    folder.write("bad.mid", midiFile(4).substr(0, 30)); // its track cut short
    std::string error;
    EXPECT_FALSE(platform::playMidi(folder.host("bad.mid"), error));
    EXPECT_NE(error.find("bad.mid"), std::string::npos) << error;
    ASSERT_TRUE(platform::playMidi(folder.host("tune.mid"), error)) << error;
    EXPECT_FALSE(platform::midiStopped());
    // The condition is never true, so the limit alone ends this after one second, in the middle of
    // the tune.
    Rendered half = renderUntil([] { return false; }, platform::kMusicRate);
    EXPECT_GT(half.peak, 500) << "the synthesiser sounds";
    platform::pauseMidi();
    // Three seconds is longer than the one second of notes left, so a pause that let the tune run
    // on silently would show.
    Rendered paused = renderUntil([] { return false; }, 3L * platform::kMusicRate);
    EXPECT_FALSE(platform::midiStopped()) << "a paused file has not ended";
    platform::resumeMidi();
    Rendered rest = renderUntil(platform::midiStopped, 6L * platform::kMusicRate);
    EXPECT_TRUE(platform::midiStopped());
    // Two seconds of notes, then the synthesiser's player gives their sound up to two more to fade.
    EXPECT_GE(half.frames + rest.frames, 2 * platform::kMusicRate);
    EXPECT_LE(half.frames + rest.frames, 5 * platform::kMusicRate);
    EXPECT_EQ(paused.peak, 0);
}

TEST_F(MusicTest, ARenderedTrackPlaysAsACdTrackAtTheCdVolume) {
    const auto soundFont = platform::systemSoundFont();
    if (!soundFont) GTEST_SKIP() << "no soundfont installed";
    folder.write("tune.mid", midiFile(4));
    std::string error;
    for (const char* out : {"TRACK02.OGG", "TRACK03.WAV"}) {
        SCOPED_TRACE(out);
        // The tune lasts two seconds and is cut to one by the argument 1, which the frame count
        // below confirms.
        ASSERT_TRUE(platform::renderMidiFile(folder.host("tune.mid"), folder.host(out), *soundFont, 1, error))
            << error;
        ASSERT_TRUE(platform::playCdTrack(folder.host(out), error)) << error;
        Rendered r = renderUntil(platform::cdTrackStopped, 3L * platform::kMusicRate);
        EXPECT_TRUE(platform::cdTrackStopped());
        // The tolerance is four blocks of 512; the counting by whole blocks alone can add 511.
        EXPECT_NEAR(r.frames, platform::kMusicRate, 2048) << "cut to the second asked for";
        EXPECT_GT(r.peak, 300);
    }
}

// A track cut off by the next one, or stopped, fades out within 40 ms instead of breaking off, while
// the next one starts at once; its end is told once.
TEST_F(MusicTest, ATrackCutOffFadesOutAndItsEndIsToldOnce) {
    folder.write("loud.wav", wavFile(platform::kMusicRate, 1, platform::kMusicRate, 20000));
    folder.write("soft.wav", wavFile(platform::kMusicRate, 1, 2000, 1000));
    // Full volume keeps the output close to the files' levels of 20,000 and 1,000, which the
    // limits below are built on.
    platform::setCdVolume(65535);
    std::string error;
    // Keeps every sample of an exact number of frames, where renderUntil keeps only the peak; the
    // left sample of frame n is at index 2 * n.
    auto render = [](int frames) {
        std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
        std::lock_guard<std::mutex> lock(platform::musicLock());
        platform::renderMusic(out.data(), frames);
        return out;
    };
    for (bool replaced : {true, false}) {
        SCOPED_TRACE(replaced ? "replaced" : "stopped");
        ASSERT_TRUE(platform::playCdTrack(folder.host("loud.wav"), error)) << error;
        render(1070); // in a half period of +20,000
        if (replaced)
            ASSERT_TRUE(platform::playCdTrack(folder.host("soft.wav"), error)) << error;
        else
            platform::stopCdTrack();
        // The soft track lasts 2,000 frames, so it is still sounding at frame 1800, where only its
        // own level of 1,000 may be left. At frame 0 it can take at most 1,000 off the loud
        // track's 20,000, which stays above the 18,500 asked for.
        const std::vector<int16_t> after = render(2000);
        const int other = replaced ? 1000 : 0; // what the next track adds
        EXPECT_GT(after[0], 18500) << "no step down";
        EXPECT_LT(std::abs(after[2 * 20] - after[0]), 1000) << "a ramp, not a drop";
        EXPECT_EQ(std::abs(after[2 * 1800]), other) << "faded out within 40 ms";
    }
    // A track that was stopped leaves no end to be collected.
    EXPECT_FALSE(platform::takeCdTrackEnd()) << "nothing plays";
    ASSERT_TRUE(platform::playCdTrack(folder.host("soft.wav"), error)) << error;
    // The soft track has 2,000 frames: 1,000 stay short of its end and the next 1,500 go past it.
    render(1000);
    EXPECT_FALSE(platform::takeCdTrackEnd());
    render(1500);
    EXPECT_TRUE(platform::takeCdTrackEnd()) << "played to its end";
    EXPECT_FALSE(platform::takeCdTrackEnd()) << "told once";
}

TEST_F(MusicTest, ATrackOfAnotherRateIsStretchedToItsLengthAndTheVolumeScalesIt) {
    // 22,050 frames at 22,050 a second have to come out as kMusicRate frames; played without
    // conversion, the track would be too short at a higher output rate.
    folder.write("slow.wav", wavFile(22050, 1, 22050)); // one second
    folder.write("text.wav", "not a sound");
    std::string error;
    EXPECT_FALSE(platform::playCdTrack(folder.host("text.wav"), error));
    struct Case {
        uint16_t volume;
        int lowest, highest;
    };
    // Half volume brings a peak of just under 12,000 to just under 6,000. At volume 0 the track is
    // silent but still runs its full length.
    for (Case c : {Case{65535, 11000, 12000}, Case{32768, 5900, 6000}, Case{0, 0, 0}}) {
        platform::setCdVolume(c.volume);
        ASSERT_TRUE(platform::playCdTrack(folder.host("slow.wav"), error)) << error;
        Rendered r = renderUntil(platform::cdTrackStopped, 2L * platform::kMusicRate);
        EXPECT_NEAR(r.frames, platform::kMusicRate, 512) << c.volume;
        EXPECT_GE(r.peak, c.lowest) << c.volume;
        EXPECT_LE(r.peak, c.highest) << c.volume;
    }
}

} // namespace
