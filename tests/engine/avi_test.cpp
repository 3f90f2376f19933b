// AVI videos on a generated file: the size from the file, the placement, the pictures in the video
// window over the game screen, the sound on its way out, and the sound device closed and opened
// again around the play.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/avi_player.h"
#include "engine/avi_writer.h"
#include "engine/digi.h"
#include "engine/media_list.h"
#include "engine/palette.h"
#include "engine/screen.h"
#include "engine/sound_channels.h"
#include "engine/video_window.h"
#include "engine/wav_writer.h"
#include "platform/audio_device.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/video_stream.h"
#include "tests/support/temp_folder.h"

namespace {

// Gives each test a 640 x 480 screen, a virtual clock, the null audio backend and one preloaded
// sound that is already open. Tests write generated videos into the temporary folder, play them
// and read the overlay's pixels. The open sound is there to show whether a video closes the game's
// audio and brings it back.
class AviTest : public ::testing::Test {
protected:
    TempGameFolder folder;
    platform::Rgb colours[256] = {};
    std::unique_ptr<xcDigi> click;

    // The game's sounds have their device and the preloaded one is open.
    bool soundOpen() const { return gSoundChannels.pDevice != nullptr && click->bOpen; }
    // Not the plain opposite of soundOpen: with the device gone but the sound still marked open,
    // or the reverse, both answer false. A half-finished switch therefore fails either check.
    bool soundClosed() const { return gSoundChannels.pDevice == nullptr && !click->bOpen; }

    void SetUp() override {
        gPalette.xReset();
        gScreen = new xcScreen(640, 480);
        ASSERT_TRUE(gScreen->xIsValid());
        gPalette.xCreate(gScreen);
        // Time moves only when a test advances it or passes a later time to xUpdate, so the
        // picture that is due does not depend on the speed of the machine.
        platform::setVirtualClock(true, 5000);
        platform::selectAudioBackend(platform::AudioBackend::Null);
        gSoundChannels = xcSoundChannels{};
        ASSERT_EQ(gSoundChannels.xOpen(), 0);
        // A sound marked preload, open before the video.
        const std::vector<uint8_t> pcm(2000, 128);
        const std::vector<uint8_t> wav = xWriteWav(xPcmFormat(22050, 1, 8), pcm.data(), 2000);
        folder.write("CLICK.WAV", std::string(wav.begin(), wav.end()));
        click = std::make_unique<xcDigi>(5, "CLICK", 0, true, false);
        ASSERT_EQ(click->xLoadWav(true), 0);
        // Red equals the index, so each of the 256 colours is different and one pixel is enough to
        // identify a frame. Index 10 becomes (10, 245, 70); blue wraps at 256, so index 37 gets
        // 259 - 256 = 3.
        for (int i = 0; i < 256; ++i)
            colours[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                          static_cast<uint8_t>(i * 7)};
    }
    void TearDown() override {
        // The sound is released while the device still exists; only then is the device closed and
        // the channel state replaced.
        click.reset();
        platform::audio().close();
        gSoundChannels = xcSoundChannels{};
        platform::setVirtualClock(false);
        delete gScreen;
        gScreen = nullptr;
        gPalette.xReset();
    }

    // Six frames at 10 a second, frame f in colour 10 + f, with 0.6 s of a tone.
    std::string video(int w, int h) const {
        xcAviContent content;
        content.width = w;
        content.height = h;
        content.colours = colours;
        for (int f = 0; f < 6; ++f)
            content.frames.emplace_back(static_cast<size_t>(w) * h, static_cast<uint8_t>(10 + f));
        // 22050 * 6 / 10 is 13230 samples, as long as the six pictures. The tone is a sawtooth
        // repeating every 50 samples, rising from -10000 to 9600.
        for (int i = 0; i < 22050 * 6 / 10; ++i)
            content.sound.push_back(static_cast<int16_t>((i % 50) * 400 - 10000));
        const std::vector<uint8_t> bytes = xWriteAvi(content);
        return {bytes.begin(), bytes.end()};
    }
    void writeVideo(const char* name, int w, int h) const { folder.write(name, video(w, h)); }
    // Packs a colour the way the overlay stores it, with red in the high byte: index 10 gives
    // 0x0AF546.
    uint32_t rgbOf(int index) const {
        const platform::Rgb c = colours[index];
        return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
    }
    // Takes screen coordinates and subtracts the overlay's corner. With a 320-wide overlay at
    // (160, 140), the point (200, 200) is element 60 * 320 + 40 = 19240. The point must lie inside
    // an overlay that is being shown.
    static uint32_t shownAt(int x, int y) {
        const auto& o = platform::display().overlay();
        return o.rgb[static_cast<size_t>(y - o.y) * o.w + (x - o.x)];
    }
};

TEST_F(AviTest, AVideoPlaysCentredInItsWindowWithTheSoundDeviceClosed) {
    writeVideo("DAWN.AVI", 320, 200);
    xcAvi avi(40, "DAWN", 0, false);
    ASSERT_EQ(avi.xOpen(), 0);
    EXPECT_EQ(avi.nWidth, 320);
    EXPECT_EQ(avi.nHeight, 200);

    const uint64_t soundBefore = platform::videoSoundFramesOut();
    avi.xPlay();
    ASSERT_TRUE(avi.bPlaying) << avi.sError;
    EXPECT_EQ(xCurrentAvi(), &avi);
    EXPECT_TRUE(soundClosed()) << "the game's sounds are closed while the video plays";
    const auto& o = platform::display().overlay();
    // Centred on the 640 x 480 screen: (640 - 320) / 2 = 160 and (480 - 200) / 2 = 140.
    EXPECT_EQ(o.x, 160);
    EXPECT_EQ(o.y, 140);
    EXPECT_EQ(o.w, 320);
    EXPECT_EQ(o.h, 200);
    EXPECT_EQ(shownAt(200, 200), rgbOf(10));

    const uint32_t start = platform::msClock();
    // At 100 ms a picture, 250 ms falls in the third one, frame 2, which has colour 12. The pixel
    // checked next is the bottom right corner of the window.
    avi.xUpdate(start + 250);
    EXPECT_EQ(shownAt(479, 339), rgbOf(12)) << "the picture due at 250 ms";
    EXPECT_FALSE(avi.xIsFinished());
    // Far beyond the 600 ms of the video: the last picture, colour 15, stays up and the video
    // counts as finished, but the window remains until xStop.
    avi.xUpdate(start + 2000);
    EXPECT_EQ(shownAt(160, 140), rgbOf(15));
    EXPECT_TRUE(avi.xIsFinished());
    EXPECT_GT(platform::videoSoundFramesOut() - soundBefore, 22050u / 2) << "the sound went out";
    const platform::AudioStreamStatus sound = platform::audio().streamStatus(platform::videoSoundStream());
    EXPECT_TRUE(sound.exists);
    EXPECT_GT(sound.queued + sound.played, 22050u / 2) << "through the video's PCM stream";

    // The stream number is kept before xStop so that the same stream can be looked up afterwards.
    const int32_t stream = platform::videoSoundStream();
    avi.xStop();
    EXPECT_FALSE(platform::audio().streamStatus(stream).exists) << "the stream closes with the video";
    EXPECT_FALSE(platform::display().hasOverlay());
    EXPECT_EQ(xCurrentAvi(), nullptr);
    EXPECT_TRUE(soundOpen()) << "and open again after, the preloaded one too";

    // Played again without a position: the same spot.
    avi.xPlay();
    EXPECT_EQ(platform::display().overlay().x, 160);
    EXPECT_EQ(platform::display().overlay().y, 140);
    // Called while the video is already playing, so this also covers moving a running video to a
    // new position.
    avi.xPlayAt(10, 20);
    EXPECT_EQ(platform::display().overlay().x, 10);
    EXPECT_EQ(platform::display().overlay().y, 20);
    // Closing during play must end the video and give the sound device back, just as xStop does.
    avi.xClose();
    EXPECT_FALSE(avi.bPlaying);
    EXPECT_TRUE(soundOpen());
}

// The media list's 100 ms poll shows the pictures, finds the end and plays a looping video again.
// A film whose sound claims a rate nothing records at plays its pictures, silent: the resampler
// took tens of seconds a packet over such a rate.
TEST_F(AviTest, SoundAtARateNothingRecordsAtIsLeftOutAndThePicturesPlay) {
    std::string bytes = video(64, 40);
    const uint32_t rate = 22050, absurd = 536892962;
    const std::string from(reinterpret_cast<const char*>(&rate), sizeof rate);
    int patched = 0;
    // The rate is replaced wherever its four bytes occur in the file. The new bytes no longer
    // match the pattern, so searching again from the same position moves on and the loop ends.
    for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at), ++patched)
        std::memcpy(bytes.data() + at, &absurd, sizeof absurd);
    ASSERT_GT(patched, 0);
    folder.write("LOUD.AVI", bytes);
    xcAvi avi(41, "LOUD", 0, false);
    ASSERT_EQ(avi.xOpen(), 0);
    const uint64_t soundBefore = platform::videoSoundFramesOut();
    avi.xPlay();
    ASSERT_TRUE(avi.bPlaying) << avi.sError;
    avi.xUpdate(platform::msClock() + 2000);
    EXPECT_TRUE(avi.xIsFinished());
    // Exact equality: not a single sound frame may go out, although the pictures run to their end.
    EXPECT_EQ(platform::videoSoundFramesOut(), soundBefore);
}

TEST_F(AviTest, TheMediaListPollsTheVideoToItsEnd) {
    writeVideo("DAWN.AVI", 320, 200);
    gMediaList.xFree();
    gSoundHooks = {};
    auto* once = new xcAvi(40, "DAWN", 0, false);
    auto* looping = new xcAvi(41, "DAWN", 0, true);
    gMediaList.xAddItem(once);
    gMediaList.xAddItem(looping);
    // The looping video comes second because it is still playing when its checks are done, and
    // would otherwise hold the sound device during the other one's turn.
    for (xcAvi* avi : {once, looping}) {
        avi->xPlay();
        EXPECT_EQ(gMediaList.nCurrentAvi, avi->nId);
        bool sawLast = false, startedAgain = false;
        // Eight ticks cover 800 ms, enough for the 600 ms video to end and for a looping one to
        // show its first picture again.
        for (int tick = 0; tick < 8; ++tick) {
            platform::advanceVirtualClock(100);
            gMediaList.xUpdate();
            // Once the video that plays once has ended there is no overlay, and shownAt would have
            // no picture to read.
            if (!platform::display().hasOverlay()) continue;
            if (shownAt(160, 140) == rgbOf(15)) sawLast = true;
            // Colour 10 is also the first picture of the first run, so it counts as a restart only
            // after the last picture has been seen.
            if (sawLast && shownAt(160, 140) == rgbOf(10)) startedAgain = true;
        }
        EXPECT_TRUE(sawLast) << avi->nId;
        EXPECT_EQ(startedAgain, avi->bLoop != 0) << avi->nId;
        EXPECT_EQ(avi->bPlaying != 0, avi->bLoop != 0) << avi->nId;
        EXPECT_EQ(gMediaList.nCurrentAvi, avi->bLoop ? avi->nId : 0) << avi->nId;
        EXPECT_TRUE(soundOpen() != (avi->bPlaying != 0)) << avi->nId;
    }
    // The looping video is still playing here, so freeing the list has to stop it before the sound
    // can be open again.
    gMediaList.xFree();
    gSoundHooks = xDefaultSoundHooks();
    EXPECT_TRUE(soundOpen());
}

TEST_F(AviTest, AVideoThatCannotPlayGivesTheSoundDeviceBack) {
    struct Case {
        const char* what;
        const char* file; // null: none
        int16_t open;
    };
    // Only a missing file gives an error code. A file that exists but is no video still answers 0
    // from xOpen and xPlay, so the failure shows in bPlaying. The case without a file must come
    // first, since later ones leave BAD.AVI behind.
    const Case cases[] = {
        {"no file", nullptr, 20},
        {"a short file", "RIFF", 0},
        {"not a video", "RIFF\x10\0\0\0AVI LIST this is not a video file at all, nothing here plays", 0},
    };
    for (const Case& c : cases) {
        if (c.file) folder.write("BAD.AVI", c.file);
        xcAvi avi(41, "BAD", 0, false);
        EXPECT_EQ(avi.xOpen(), c.open) << c.what;
        EXPECT_EQ(avi.nWidth, 320) << c.what << ": the default size";
        EXPECT_EQ(avi.nHeight, 200) << c.what;
        EXPECT_EQ(avi.xPlay(), c.open) << c.what;
        EXPECT_FALSE(avi.bPlaying) << c.what;
        EXPECT_FALSE(platform::display().hasOverlay()) << c.what;
        EXPECT_TRUE(soundOpen()) << c.what;
    }
}

// AVI headers store numbers with the low byte first, while PNG, served by be32, stores the high
// byte first.
std::string le32(uint32_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
            static_cast<char>(v >> 24)};
}
std::string be32(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}
// What a crafted file may claim, made from a good video: the headers' picture size and codec, and
// the first picture's bytes.
void claim(std::string& avi, uint32_t w, uint32_t h, const char* fourcc, const std::string& picture) {
    // Overwrites bytes without changing the length, so the chunk sizes and positions in the rest
    // of the file stay valid.
    auto put = [&](size_t at, const std::string& bytes) { avi.replace(at, bytes.size(), bytes); };
    const size_t avih = avi.find("avih"), strh = avi.find("strh"), strf = avi.find("strf");
    const size_t frame = avi.find("00dc", avi.find("movi"));
    // The first 8 bytes skip the chunk's name and size; the picture width and height follow 32
    // bytes into the main header. The stream format below repeats them, so both places must be
    // patched to agree.
    put(avih + 8 + 32, le32(w) + le32(h));
    put(strh + 12, fourcc);
    put(strf + 12, le32(w) + le32(h));
    put(strf + 24, fourcc);
    // The new picture must end before the next sound chunk, or it would overwrite that chunk's
    // header.
    ASSERT_LT(frame + 8 + picture.size(), avi.find("01wb", frame));
    put(frame + 8, picture);
}
// A PNG picture of the given size in 8-bit RGB, with a few zero bytes of rows (its checksums are
// not read).
std::string pngOf(uint32_t w, uint32_t h) {
    auto chunk = [](const char* type, const std::string& data) {
        // The length counts the data alone, not the type or the checksum, which is written as
        // zero.
        return be32(static_cast<uint32_t>(data.size())) + type + data + be32(0);
    };
    // The explicit length keeps the zero byte inside the literal, where a plain C string would end
    // early.
    const std::string rows = std::string("\x78\x01\x01\x64\x00\x9b\xff", 7) + std::string(100, '\0');
    return std::string("\x89PNG\r\n\x1a\n") +
           chunk("IHDR", be32(w) + be32(h) + std::string("\x08\x02\0\0\0", 5)) + chunk("IDAT", rows) +
           chunk("IEND", "");
}
long peakMemoryKb() {
    // This is the highest memory use of the process so far, which never goes down, so callers
    // compare two readings.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The opener takes AVI files only, and a picture over the cap is refused before a decoder takes its
// memory.
TEST_F(AviTest, OnlyAnAviFileWithinTheCapIsOpened) {
    // The playlist case names this playable file, so following the playlist would start a video
    // instead of failing.
    writeVideo("DAWN.AVI", 320, 200);
    std::string huge = video(320, 200), hidden = huge;
    // The first file claims the large size in its headers as well as in the picture. The second
    // keeps 320 x 200 in the headers, so checking those alone would let its large picture through.
    claim(huge, 16000, 16000, "MPNG", pngOf(16000, 16000));
    claim(hidden, 320, 200, "MPNG", pngOf(16000, 16000));
    struct Case {
        const char* what;
        std::string file;
        const char* error;
    };
    const Case cases[] = {
        {"a playlist naming a video", "ffconcat version 1.0\nfile DAWN.AVI\n", "not an AVI file"},
        {"a header claiming 16000 x 16000", huge, "a picture larger than 2048 x 2048"},
        {"a picture in a codec no AVI video uses", hidden, "no picture it can decode"},
    };
    const long before = peakMemoryKb();
    for (const Case& c : cases) {
        folder.write("BAD.AVI", c.file);
        xcAvi avi(41, "BAD", 0, false);
        // Played without calling xOpen first. The answer is 0 even on refusal, so sError is what
        // tells the cases apart.
        EXPECT_EQ(avi.xPlay(), 0) << c.what;
        EXPECT_FALSE(avi.bPlaying) << c.what;
        EXPECT_EQ(avi.sError, c.error) << c.what;
        EXPECT_FALSE(platform::display().hasOverlay()) << c.what;
        EXPECT_TRUE(soundOpen()) << c.what;
    }
    // Even at one byte a pixel, 16000 x 16000 would take about 244 MB, well over the 128 MB
    // allowed here.
    EXPECT_LT(peakMemoryKb() - before, 128 * 1024) << "no picture buffer of the claimed size was taken";
}

} // namespace
